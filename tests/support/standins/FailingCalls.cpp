#include "tests/support/standins/FailingCalls.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <string.h>

#include <vector>

#include "harness/ImportHook.h"

FailingCallState failingCalls;

namespace {

const char* const kindNames[CALL_KINDS] = {
    "CreateWindowExA",
    "CreateDialogParamA/DialogBoxParamA",
    "CreateFontIndirectA",
    "CreateDIBSection/CreateCompatibleBitmap/CreateBitmap",
    "CreateSolidBrush/CreatePen/CreateRectRgn",
    "CreateCompatibleDC",
    "GetDC/GetWindowDC",
    "BeginPaint",
    "SelectObject",
    "ImageList_Create/ImageList_LoadImageA",
    "ImageList_Add",
    "LoadImageA/LoadBitmapA/LoadCursorA/LoadIconA/CopyImage",
    "LoadIconWithScaleDown",
    "RegisterWindowMessageA",
    "CreateStdAccessibleObject",
    "CoInitialize/CoInitializeEx",
    "LoadLibraryA",
    "ShellExecuteA",
    "RegOpenKeyExA/RegQueryValueExA",
    "MessageBoxW",
};

// Counts the call and says whether it fails.
bool Refuse(int kind)
{
    FailingCallState& s = failingCalls;
    const int number = ++s.calls[kind];
    const bool fails = (kind == s.failKind && number == s.failAt) || (s.refuse && s.refuse(kind));
    if (fails) {
        ++s.failures;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return fails;
}

void NoteNull(const char* call)
{
    if (failingCalls.nullCalls++ == 0)
        failingCalls.firstNullCall = call;
}

std::vector<ImportPatch> patches;

template <typename Function>
void Hook(const char* dll, const char* name, Function replacement, Function& real, Function fallback)
{
    real = fallback;
    ImportPatch patch = {dll, name, reinterpret_cast<void*>(replacement), reinterpret_cast<void**>(&real)};
    patches.push_back(patch);
}

// A call that fails as the platform's does for its kind, or passes on.
#define FAILING(kind, ret, name, params, args, failure) \
    decltype(&::name) real##name;                       \
    ret WINAPI Fail##name params                        \
    {                                                   \
        if (Refuse(kind))                               \
            return failure;                             \
        return real##name args;                         \
    }

// A call whose handle must not be the null a failure gave.
#define CHECKED(ret, name, params, args, isNull) \
    decltype(&::name) real##name;                \
    ret WINAPI Check##name params                \
    {                                            \
        if (isNull)                              \
            NoteNull(#name);                     \
        return real##name args;                  \
    }

FAILING(CALL_CREATE_WINDOW, HWND, CreateWindowExA,
        (DWORD ex, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, HWND parent, HMENU menu,
         HINSTANCE instance, LPVOID param),
        (ex, cls, text, style, x, y, w, h, parent, menu, instance, param), NULL)
FAILING(CALL_CREATE_DIALOG, HWND, CreateDialogParamA,
        (HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param),
        (instance, name, parent, proc, param), NULL)
FAILING(CALL_CREATE_DIALOG, INT_PTR, DialogBoxParamA,
        (HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param),
        (instance, name, parent, proc, param), -1)
FAILING(CALL_CREATE_FONT, HFONT, CreateFontIndirectA, (const LOGFONTA* font), (font), NULL)
FAILING(CALL_CREATE_BITMAP, HBITMAP, CreateDIBSection,
        (HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset),
        (dc, info, usage, bits, section, offset), (bits ? *bits = NULL : NULL, static_cast<HBITMAP>(NULL)))
FAILING(CALL_CREATE_BITMAP, HBITMAP, CreateCompatibleBitmap, (HDC dc, int w, int h), (dc, w, h), NULL)
FAILING(CALL_CREATE_BITMAP, HBITMAP, CreateBitmap, (int w, int h, UINT planes, UINT bits, const void* data),
        (w, h, planes, bits, data), NULL)
FAILING(CALL_CREATE_BRUSH_PEN_RGN, HBRUSH, CreateSolidBrush, (COLORREF colour), (colour), NULL)
FAILING(CALL_CREATE_BRUSH_PEN_RGN, HPEN, CreatePen, (int style, int width, COLORREF colour), (style, width, colour),
        NULL)
FAILING(CALL_CREATE_BRUSH_PEN_RGN, HRGN, CreateRectRgn, (int l, int t, int r, int b), (l, t, r, b), NULL)
FAILING(CALL_CREATE_MEMORY_DC, HDC, CreateCompatibleDC, (HDC dc), (dc), NULL)
FAILING(CALL_GET_DC, HDC, GetDC, (HWND window), (window), NULL)
FAILING(CALL_GET_DC, HDC, GetWindowDC, (HWND window), (window), NULL)
// The platform takes the update region before it asks for the DC: the window
// is valid again, and no DC comes.
FAILING(CALL_BEGIN_PAINT, HDC, BeginPaint, (HWND window, PAINTSTRUCT* ps), (window, ps),
        (ValidateRect(window, NULL), ZeroMemory(ps, sizeof(*ps)), static_cast<HDC>(NULL)))
FAILING(CALL_IMAGE_LIST_CREATE, HIMAGELIST, ImageList_Create, (int w, int h, UINT flags, int initial, int grow),
        (w, h, flags, initial, grow), NULL)
FAILING(CALL_IMAGE_LIST_CREATE, HIMAGELIST, ImageList_LoadImageA,
        (HINSTANCE instance, LPCSTR name, int w, int grow, COLORREF mask, UINT type, UINT flags),
        (instance, name, w, grow, mask, type, flags), NULL)
FAILING(CALL_LOAD_IMAGE, HANDLE, LoadImageA, (HINSTANCE instance, LPCSTR name, UINT type, int w, int h, UINT flags),
        (instance, name, type, w, h, flags), NULL)
FAILING(CALL_LOAD_IMAGE, HBITMAP, LoadBitmapA, (HINSTANCE instance, LPCSTR name), (instance, name), NULL)
FAILING(CALL_LOAD_IMAGE, HCURSOR, LoadCursorA, (HINSTANCE instance, LPCSTR name), (instance, name), NULL)
FAILING(CALL_LOAD_IMAGE, HICON, LoadIconA, (HINSTANCE instance, LPCSTR name), (instance, name), NULL)
FAILING(CALL_LOAD_IMAGE, HANDLE, CopyImage, (HANDLE image, UINT type, int w, int h, UINT flags),
        (image, type, w, h, flags), NULL)
FAILING(CALL_REGISTER_MESSAGE, UINT, RegisterWindowMessageA, (LPCSTR name), (name), 0)
FAILING(CALL_COM_START, HRESULT, CoInitialize, (LPVOID reserved), (reserved), E_OUTOFMEMORY)
FAILING(CALL_COM_START, HRESULT, CoInitializeEx, (LPVOID reserved, DWORD flags), (reserved, flags), E_OUTOFMEMORY)
FAILING(CALL_LOAD_LIBRARY, HMODULE, LoadLibraryA, (LPCSTR name), (name), NULL)
FAILING(CALL_REGISTRY, LONG, RegOpenKeyExA, (HKEY key, LPCSTR name, DWORD options, REGSAM access, PHKEY result),
        (key, name, options, access, result), (result ? *result = NULL : NULL, ERROR_OUTOFMEMORY))
FAILING(CALL_MESSAGE_BOX, int, MessageBoxW, (HWND owner, LPCWSTR text, LPCWSTR caption, UINT type),
        (owner, text, caption, type), 0)
FAILING(CALL_REGISTRY, LONG, RegQueryValueExA,
        (HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size),
        (key, name, reserved, type, data, size), ERROR_OUTOFMEMORY)

// Both: a call that can fail and takes handles.
decltype(&::SelectObject) realSelectObject;
HGDIOBJ WINAPI FailSelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !object)
        NoteNull("SelectObject");
    if (Refuse(CALL_SELECT_OBJECT))
        return NULL;
    return realSelectObject(dc, object);
}

decltype(&::ImageList_Add) realImageList_Add;
int WINAPI FailImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    if (!list || !image)
        NoteNull("ImageList_Add");
    if (Refuse(CALL_IMAGE_LIST_ADD))
        return -1;
    return realImageList_Add(list, image, mask);
}

decltype(&::MessageBeep) realMessageBeep;
BOOL WINAPI CountMessageBeep(UINT type)
{
    ++failingCalls.beeps;
    return realMessageBeep(type);
}

CHECKED(BOOL, DeleteObject, (HGDIOBJ object), (object), !object)
CHECKED(BOOL, DeleteDC, (HDC dc), (dc), !dc)
CHECKED(BOOL, BitBlt, (HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, DWORD rop),
        (dc, x, y, w, h, source, sx, sy, rop), !dc || !source)
CHECKED(int, SetBkMode, (HDC dc, int mode), (dc, mode), !dc)
CHECKED(COLORREF, SetBkColor, (HDC dc, COLORREF colour), (dc, colour), !dc)
CHECKED(COLORREF, SetTextColor, (HDC dc, COLORREF colour), (dc, colour), !dc)
CHECKED(BOOL, ExtTextOutA, (HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT n, const INT* dx),
        (dc, x, y, options, rect, text, n, dx), !dc)
CHECKED(BOOL, GetTextMetricsA, (HDC dc, LPTEXTMETRICA metrics), (dc, metrics), !dc)
CHECKED(int, SaveDC, (HDC dc), (dc), !dc)
CHECKED(BOOL, RestoreDC, (HDC dc, int saved), (dc, saved), !dc)
CHECKED(DWORD, GetLayout, (HDC dc), (dc), !dc)
CHECKED(DWORD, SetLayout, (HDC dc, DWORD layout), (dc, layout), !dc)
CHECKED(int, GetObjectA, (HANDLE object, int size, LPVOID buffer), (object, size, buffer), !object)
CHECKED(int, ReleaseDC, (HWND window, HDC dc), (window, dc), !dc)
CHECKED(int, FillRect, (HDC dc, const RECT* rect, HBRUSH brush), (dc, rect, brush), !dc || !brush)
CHECKED(int, DrawTextA, (HDC dc, LPCSTR text, int n, LPRECT rect, UINT format), (dc, text, n, rect, format), !dc)
CHECKED(int, DrawTextW, (HDC dc, LPCWSTR text, int n, LPRECT rect, UINT format), (dc, text, n, rect, format), !dc)
CHECKED(BOOL, DrawFocusRect, (HDC dc, const RECT* rect), (dc, rect), !dc)
CHECKED(BOOL, DrawEdge, (HDC dc, LPRECT rect, UINT edge, UINT flags), (dc, rect, edge, flags), !dc)
CHECKED(BOOL, DestroyIcon, (HICON icon), (icon), !icon)
CHECKED(BOOL, DestroyWindow, (HWND window), (window), !window)
CHECKED(BOOL, EndPaint, (HWND window, const PAINTSTRUCT* ps), (window, ps), !ps->hdc)
CHECKED(HCURSOR, SetCursor, (HCURSOR cursor), (cursor), !cursor)
// A null window here is the whole desktop.
CHECKED(BOOL, InvalidateRect, (HWND window, const RECT* rect, BOOL erase), (window, rect, erase), !window)
CHECKED(BOOL, RedrawWindow, (HWND window, const RECT* rect, HRGN region, UINT flags), (window, rect, region, flags),
        !window)
CHECKED(BOOL, UpdateWindow, (HWND window), (window), !window)
CHECKED(BOOL, SetWindowPos, (HWND window, HWND after, int x, int y, int w, int h, UINT flags),
        (window, after, x, y, w, h, flags), !window)
CHECKED(LRESULT, SendMessageA, (HWND window, UINT msg, WPARAM wParam, LPARAM lParam), (window, msg, wParam, lParam),
        !window)
CHECKED(BOOL, ImageList_Draw, (HIMAGELIST list, int index, HDC dc, int x, int y, UINT style),
        (list, index, dc, x, y, style), !list || !dc)
CHECKED(BOOL, ImageList_GetIconSize, (HIMAGELIST list, int* w, int* h), (list, w, h), !list)
CHECKED(BOOL, ImageList_Destroy, (HIMAGELIST list), (list), !list)

// The calls the program looks up at run time.
typedef HRESULT(WINAPI* LoadIconWithScaleDownCall)(HINSTANCE, const WCHAR*, int, int, HICON*);
typedef HRESULT(WINAPI* CreateStdAccessibleObjectCall)(HWND, LONG, REFIID, void**);
LoadIconWithScaleDownCall realLoadIconWithScaleDown;
CreateStdAccessibleObjectCall realCreateStdAccessibleObject;
decltype(&::GetProcAddress) realGetProcAddress;

HRESULT WINAPI FailLoadIconWithScaleDown(HINSTANCE instance, const WCHAR* name, int w, int h, HICON* icon)
{
    if (Refuse(CALL_LOAD_ICON_SCALED)) {
        if (icon)
            *icon = NULL;
        return E_OUTOFMEMORY;
    }
    return realLoadIconWithScaleDown(instance, name, w, h, icon);
}

HRESULT WINAPI FailCreateStdAccessibleObject(HWND window, LONG id, REFIID iid, void** object)
{
    if (!window)
        NoteNull("CreateStdAccessibleObject");
    if (Refuse(CALL_ACCESSIBLE_OBJECT)) {
        if (object)
            *object = NULL;
        return E_OUTOFMEMORY;
    }
    return realCreateStdAccessibleObject(window, id, iid, object);
}

// Opens nothing: a browser started from a sweep would outlive it.
HINSTANCE WINAPI StandInShellExecuteA(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT)
{
    if (!file)
        NoteNull("ShellExecuteA");
    if (Refuse(CALL_SHELL_EXECUTE))
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_OOM));
    ++failingCalls.shellOpened;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

FARPROC WINAPI LookUp(HMODULE module, LPCSTR name)
{
    FARPROC found = realGetProcAddress(module, name);
    if (!found || !HIWORD(reinterpret_cast<UINT_PTR>(name)))
        return found;
    if (strcmp(name, "LoadIconWithScaleDown") == 0) {
        realLoadIconWithScaleDown = reinterpret_cast<LoadIconWithScaleDownCall>(reinterpret_cast<void*>(found));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FailLoadIconWithScaleDown));
    }
    if (strcmp(name, "CreateStdAccessibleObject") == 0) {
        realCreateStdAccessibleObject =
            reinterpret_cast<CreateStdAccessibleObjectCall>(reinterpret_cast<void*>(found));
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FailCreateStdAccessibleObject));
    }
    if (strcmp(name, "ShellExecuteA") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInShellExecuteA));
    return found;
}

#define FAIL_HOOK(dll, name) Hook(dll, #name, Fail##name, real##name, &::name)
#define CHECK_HOOK(dll, name) Hook(dll, #name, Check##name, real##name, &::name)

}  // namespace

const char* FailingCallName(int kind)
{
    return kind >= 0 && kind < CALL_KINDS ? kindNames[kind] : "none";
}

void ResetFailingCalls(int failKind, int failAt, RefusalRule refuse)
{
    failingCalls = FailingCallState();
    failingCalls.failKind = failKind;
    failingCalls.failAt = failAt;
    failingCalls.refuse = refuse;
}

bool InstallFailingCalls()
{
    static bool installed = false;
    if (installed)
        return true;
    FAIL_HOOK("user32.dll", CreateWindowExA);
    FAIL_HOOK("user32.dll", CreateDialogParamA);
    FAIL_HOOK("user32.dll", DialogBoxParamA);
    FAIL_HOOK("gdi32.dll", CreateFontIndirectA);
    FAIL_HOOK("gdi32.dll", CreateDIBSection);
    FAIL_HOOK("gdi32.dll", CreateCompatibleBitmap);
    FAIL_HOOK("gdi32.dll", CreateBitmap);
    FAIL_HOOK("gdi32.dll", CreateSolidBrush);
    FAIL_HOOK("gdi32.dll", CreatePen);
    FAIL_HOOK("gdi32.dll", CreateRectRgn);
    FAIL_HOOK("gdi32.dll", CreateCompatibleDC);
    FAIL_HOOK("user32.dll", GetDC);
    FAIL_HOOK("user32.dll", GetWindowDC);
    FAIL_HOOK("user32.dll", BeginPaint);
    FAIL_HOOK("gdi32.dll", SelectObject);
    FAIL_HOOK("comctl32.dll", ImageList_Create);
    FAIL_HOOK("comctl32.dll", ImageList_LoadImageA);
    FAIL_HOOK("comctl32.dll", ImageList_Add);
    FAIL_HOOK("user32.dll", LoadImageA);
    FAIL_HOOK("user32.dll", LoadBitmapA);
    FAIL_HOOK("user32.dll", LoadCursorA);
    FAIL_HOOK("user32.dll", LoadIconA);
    FAIL_HOOK("user32.dll", CopyImage);
    FAIL_HOOK("user32.dll", RegisterWindowMessageA);
    FAIL_HOOK("ole32.dll", CoInitialize);
    FAIL_HOOK("ole32.dll", CoInitializeEx);
    FAIL_HOOK("kernel32.dll", LoadLibraryA);
    FAIL_HOOK("advapi32.dll", RegOpenKeyExA);
    FAIL_HOOK("advapi32.dll", RegQueryValueExA);
    FAIL_HOOK("user32.dll", MessageBoxW);
    Hook("user32.dll", "MessageBeep", CountMessageBeep, realMessageBeep, &::MessageBeep);
    CHECK_HOOK("gdi32.dll", DeleteObject);
    CHECK_HOOK("gdi32.dll", DeleteDC);
    CHECK_HOOK("gdi32.dll", BitBlt);
    CHECK_HOOK("gdi32.dll", SetBkMode);
    CHECK_HOOK("gdi32.dll", SetBkColor);
    CHECK_HOOK("gdi32.dll", SetTextColor);
    CHECK_HOOK("gdi32.dll", ExtTextOutA);
    CHECK_HOOK("gdi32.dll", GetTextMetricsA);
    CHECK_HOOK("gdi32.dll", SaveDC);
    CHECK_HOOK("gdi32.dll", RestoreDC);
    CHECK_HOOK("gdi32.dll", GetLayout);
    CHECK_HOOK("gdi32.dll", SetLayout);
    CHECK_HOOK("gdi32.dll", GetObjectA);
    CHECK_HOOK("user32.dll", ReleaseDC);
    CHECK_HOOK("user32.dll", FillRect);
    CHECK_HOOK("user32.dll", DrawTextA);
    CHECK_HOOK("user32.dll", DrawTextW);
    CHECK_HOOK("user32.dll", DrawFocusRect);
    CHECK_HOOK("user32.dll", DrawEdge);
    CHECK_HOOK("user32.dll", DestroyIcon);
    CHECK_HOOK("user32.dll", DestroyWindow);
    CHECK_HOOK("user32.dll", EndPaint);
    CHECK_HOOK("user32.dll", SetCursor);
    CHECK_HOOK("user32.dll", SendMessageA);
    CHECK_HOOK("user32.dll", InvalidateRect);
    CHECK_HOOK("user32.dll", RedrawWindow);
    CHECK_HOOK("user32.dll", UpdateWindow);
    CHECK_HOOK("user32.dll", SetWindowPos);
    CHECK_HOOK("comctl32.dll", ImageList_Draw);
    CHECK_HOOK("comctl32.dll", ImageList_GetIconSize);
    CHECK_HOOK("comctl32.dll", ImageList_Destroy);
    Hook("kernel32.dll", "GetProcAddress", LookUp, realGetProcAddress, &::GetProcAddress);
    installed = PatchImports(patches.data(), patches.size());
    return installed;
}
