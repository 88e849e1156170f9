#include "harness/ResourceCounter.h"

#include <commctrl.h>
#include <string.h>

#include <set>

#include "harness/ImportHook.h"

namespace {

// Handles still alive, by kind.
struct LiveSets {
    std::set<void*> gdiObjects;
    std::set<void*> imageLists;
    std::set<void*> screenDCs;
};

CRITICAL_SECTION lock;
LiveSets* live;

void Add(std::set<void*>& set, void* handle)
{
    if (!handle)
        return;
    EnterCriticalSection(&lock);
    set.insert(handle);
    LeaveCriticalSection(&lock);
}

void Remove(std::set<void*>& set, void* handle, BOOL released)
{
    if (!released)
        return;
    EnterCriticalSection(&lock);
    set.erase(handle);
    LeaveCriticalSection(&lock);
}

decltype(&::CreateFontIndirectA) realCreateFontIndirectA;
decltype(&::CreateCompatibleDC) realCreateCompatibleDC;
decltype(&::CreateCompatibleBitmap) realCreateCompatibleBitmap;
decltype(&::CreateDIBSection) realCreateDIBSection;
decltype(&::CreateBitmap) realCreateBitmap;
decltype(&::CreateSolidBrush) realCreateSolidBrush;
decltype(&::CreatePen) realCreatePen;
decltype(&::CreateRectRgn) realCreateRectRgn;
decltype(&::DeleteObject) realDeleteObject;
decltype(&::DeleteDC) realDeleteDC;
decltype(&::LoadImageA) realLoadImageA;
decltype(&::LoadBitmapA) realLoadBitmapA;
decltype(&::CopyImage) realCopyImage;
decltype(&::DestroyIcon) realDestroyIcon;
decltype(&::DestroyCursor) realDestroyCursor;
decltype(&::GetDC) realGetDC;
decltype(&::GetWindowDC) realGetWindowDC;
decltype(&::ReleaseDC) realReleaseDC;
decltype(&::ImageList_Create) realImageList_Create;
decltype(&::ImageList_LoadImageA) realImageList_LoadImageA;
decltype(&::ImageList_Duplicate) realImageList_Duplicate;
decltype(&::ImageList_Destroy) realImageList_Destroy;

HFONT WINAPI CountCreateFontIndirectA(const LOGFONTA* font)
{
    HFONT result = realCreateFontIndirectA(font);
    Add(live->gdiObjects, result);
    return result;
}

HDC WINAPI CountCreateCompatibleDC(HDC dc)
{
    HDC result = realCreateCompatibleDC(dc);
    Add(live->gdiObjects, result);
    return result;
}

HBITMAP WINAPI CountCreateCompatibleBitmap(HDC dc, int width, int height)
{
    HBITMAP result = realCreateCompatibleBitmap(dc, width, height);
    Add(live->gdiObjects, result);
    return result;
}

HBITMAP WINAPI CountCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset)
{
    HBITMAP result = realCreateDIBSection(dc, info, usage, bits, section, offset);
    Add(live->gdiObjects, result);
    return result;
}

HBITMAP WINAPI CountCreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    HBITMAP result = realCreateBitmap(width, height, planes, bitCount, bits);
    Add(live->gdiObjects, result);
    return result;
}

HBRUSH WINAPI CountCreateSolidBrush(COLORREF colour)
{
    HBRUSH result = realCreateSolidBrush(colour);
    Add(live->gdiObjects, result);
    return result;
}

HPEN WINAPI CountCreatePen(int style, int width, COLORREF colour)
{
    HPEN result = realCreatePen(style, width, colour);
    Add(live->gdiObjects, result);
    return result;
}

HRGN WINAPI CountCreateRectRgn(int left, int top, int right, int bottom)
{
    HRGN result = realCreateRectRgn(left, top, right, bottom);
    Add(live->gdiObjects, result);
    return result;
}

BOOL WINAPI CountDeleteObject(HGDIOBJ object)
{
    BOOL result = realDeleteObject(object);
    Remove(live->gdiObjects, object, result);
    return result;
}

BOOL WINAPI CountDeleteDC(HDC dc)
{
    BOOL result = realDeleteDC(dc);
    Remove(live->gdiObjects, dc, result);
    return result;
}

HANDLE WINAPI CountLoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    HANDLE result = realLoadImageA(instance, name, type, width, height, flags);
    if (!(flags & LR_SHARED))  // shared images belong to the system
        Add(live->gdiObjects, result);
    return result;
}

HBITMAP WINAPI CountLoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    HBITMAP result = realLoadBitmapA(instance, name);
    Add(live->gdiObjects, result);
    return result;
}

HANDLE WINAPI CountCopyImage(HANDLE image, UINT type, int width, int height, UINT flags)
{
    HANDLE result = realCopyImage(image, type, width, height, flags);
    Add(live->gdiObjects, result);
    return result;
}

// Calls that the program looks up at run time come through GetProcAddress.
typedef HRESULT(WINAPI* LoadIconWithScaleDownCall)(HINSTANCE, const WCHAR*, int, int, HICON*);
LoadIconWithScaleDownCall realLoadIconWithScaleDown;
decltype(&::GetProcAddress) realGetProcAddress;

HRESULT WINAPI CountLoadIconWithScaleDown(HINSTANCE instance, const WCHAR* name, int width, int height, HICON* icon)
{
    HRESULT result = realLoadIconWithScaleDown(instance, name, width, height, icon);
    if (SUCCEEDED(result) && icon)
        Add(live->gdiObjects, *icon);
    return result;
}

FARPROC WINAPI CountGetProcAddress(HMODULE module, LPCSTR name)
{
    FARPROC found = realGetProcAddress(module, name);
    if (!found || !HIWORD(reinterpret_cast<UINT_PTR>(name)) || strcmp(name, "LoadIconWithScaleDown") != 0)
        return found;
    realLoadIconWithScaleDown = reinterpret_cast<LoadIconWithScaleDownCall>(reinterpret_cast<void*>(found));
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(CountLoadIconWithScaleDown));
}

BOOL WINAPI CountDestroyIcon(HICON icon)
{
    BOOL result = realDestroyIcon(icon);
    Remove(live->gdiObjects, icon, result);
    return result;
}

BOOL WINAPI CountDestroyCursor(HCURSOR cursor)
{
    BOOL result = realDestroyCursor(cursor);
    Remove(live->gdiObjects, cursor, result);
    return result;
}

HDC WINAPI CountGetDC(HWND window)
{
    HDC result = realGetDC(window);
    Add(live->screenDCs, result);
    return result;
}

HDC WINAPI CountGetWindowDC(HWND window)
{
    HDC result = realGetWindowDC(window);
    Add(live->screenDCs, result);
    return result;
}

int WINAPI CountReleaseDC(HWND window, HDC dc)
{
    int result = realReleaseDC(window, dc);
    Remove(live->screenDCs, dc, result);
    return result;
}

HIMAGELIST WINAPI CountImageList_Create(int width, int height, UINT flags, int initial, int grow)
{
    HIMAGELIST result = realImageList_Create(width, height, flags, initial, grow);
    Add(live->imageLists, result);
    return result;
}

HIMAGELIST WINAPI CountImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int width, int grow, COLORREF mask,
                                            UINT type, UINT flags)
{
    HIMAGELIST result = realImageList_LoadImageA(instance, name, width, grow, mask, type, flags);
    Add(live->imageLists, result);
    return result;
}

HIMAGELIST WINAPI CountImageList_Duplicate(HIMAGELIST list)
{
    HIMAGELIST result = realImageList_Duplicate(list);
    Add(live->imageLists, result);
    return result;
}

BOOL WINAPI CountImageList_Destroy(HIMAGELIST list)
{
    BOOL result = realImageList_Destroy(list);
    Remove(live->imageLists, list, result);
    return result;
}

// The fallback keeps a hook callable when the program never imported its function.
template <typename Function>
ImportPatch MakeHook(const char* dll, const char* name, Function replacement, Function& real, Function fallback)
{
    real = fallback;
    ImportPatch patch = {dll, name, reinterpret_cast<void*>(replacement), reinterpret_cast<void**>(&real)};
    return patch;
}

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountChild, count);
    return TRUE;
}

}  // namespace

bool InstallResourceCounter()
{
    static bool installed = false;
    if (installed)
        return true;
    InitializeCriticalSection(&lock);
    live = new LiveSets;
    ImportPatch hooks[] = {
        MakeHook("gdi32.dll", "CreateFontIndirectA", CountCreateFontIndirectA, realCreateFontIndirectA, &::CreateFontIndirectA),
        MakeHook("gdi32.dll", "CreateCompatibleDC", CountCreateCompatibleDC, realCreateCompatibleDC, &::CreateCompatibleDC),
        MakeHook("gdi32.dll", "CreateCompatibleBitmap", CountCreateCompatibleBitmap, realCreateCompatibleBitmap,
                 &::CreateCompatibleBitmap),
        MakeHook("gdi32.dll", "CreateDIBSection", CountCreateDIBSection, realCreateDIBSection, &::CreateDIBSection),
        MakeHook("gdi32.dll", "CreateBitmap", CountCreateBitmap, realCreateBitmap, &::CreateBitmap),
        MakeHook("gdi32.dll", "CreateSolidBrush", CountCreateSolidBrush, realCreateSolidBrush, &::CreateSolidBrush),
        MakeHook("gdi32.dll", "CreatePen", CountCreatePen, realCreatePen, &::CreatePen),
        MakeHook("gdi32.dll", "CreateRectRgn", CountCreateRectRgn, realCreateRectRgn, &::CreateRectRgn),
        MakeHook("gdi32.dll", "DeleteObject", CountDeleteObject, realDeleteObject, &::DeleteObject),
        MakeHook("gdi32.dll", "DeleteDC", CountDeleteDC, realDeleteDC, &::DeleteDC),
        MakeHook("user32.dll", "LoadImageA", CountLoadImageA, realLoadImageA, &::LoadImageA),
        MakeHook("user32.dll", "LoadBitmapA", CountLoadBitmapA, realLoadBitmapA, &::LoadBitmapA),
        MakeHook("user32.dll", "CopyImage", CountCopyImage, realCopyImage, &::CopyImage),
        MakeHook("user32.dll", "DestroyIcon", CountDestroyIcon, realDestroyIcon, &::DestroyIcon),
        MakeHook("user32.dll", "DestroyCursor", CountDestroyCursor, realDestroyCursor, &::DestroyCursor),
        MakeHook("user32.dll", "GetDC", CountGetDC, realGetDC, &::GetDC),
        MakeHook("user32.dll", "GetWindowDC", CountGetWindowDC, realGetWindowDC, &::GetWindowDC),
        MakeHook("user32.dll", "ReleaseDC", CountReleaseDC, realReleaseDC, &::ReleaseDC),
        MakeHook("comctl32.dll", "ImageList_Create", CountImageList_Create, realImageList_Create, &::ImageList_Create),
        MakeHook("comctl32.dll", "ImageList_LoadImageA", CountImageList_LoadImageA, realImageList_LoadImageA,
                 &::ImageList_LoadImageA),
        MakeHook("comctl32.dll", "ImageList_Duplicate", CountImageList_Duplicate, realImageList_Duplicate,
                 &::ImageList_Duplicate),
        MakeHook("comctl32.dll", "ImageList_Destroy", CountImageList_Destroy, realImageList_Destroy,
                 &::ImageList_Destroy),
        MakeHook("kernel32.dll", "GetProcAddress", CountGetProcAddress, realGetProcAddress, &::GetProcAddress),
    };
    installed = PatchImports(hooks, sizeof(hooks) / sizeof(hooks[0]));
    return installed;
}

ResourceCounts LiveResources()
{
    ResourceCounts counts = {};
    if (!live)
        return counts;
    EnterCriticalSection(&lock);
    counts.gdiObjects = static_cast<long>(live->gdiObjects.size());
    counts.imageLists = static_cast<long>(live->imageLists.size());
    counts.screenDCs = static_cast<long>(live->screenDCs.size());
    LeaveCriticalSection(&lock);
    return counts;
}

int CountProcessWindows()
{
    int count = 0;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExA(HWND_MESSAGE, NULL, NULL, NULL); window;
         window = FindWindowExA(HWND_MESSAGE, window, NULL, NULL))
        CountTopLevel(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

size_t HeapBusyBytes()
{
    HANDLE heaps[64];
    DWORD heapCount = GetProcessHeaps(64, heaps);
    if (heapCount > 64)
        heapCount = 64;
    size_t busy = 0;
    for (DWORD i = 0; i < heapCount; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return busy;
}
