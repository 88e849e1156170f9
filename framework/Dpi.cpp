#include "framework/Dpi.h"

#include "framework/Handles.h"

namespace trellwick {

namespace {

typedef UINT(WINAPI* GetDpiForWindowCall)(HWND);
typedef int(WINAPI* GetSystemMetricsForDpiCall)(int, UINT);
typedef BOOL(WINAPI* SetDialogDpiChangeBehaviorCall)(HWND, int, int);
typedef BOOL(WINAPI* AdjustWindowRectExForDpiCall)(RECT*, DWORD, BOOL, DWORD, UINT);
typedef HRESULT(WINAPI* LoadIconWithScaleDownCall)(HINSTANCE, const WCHAR*, int, int, HICON*);
typedef HANDLE(WINAPI* GetWindowDpiAwarenessContextCall)(HWND);
typedef BOOL(WINAPI* AreDpiAwarenessContextsEqualCall)(HANDLE, HANDLE);

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, named here for older headers.
const HANDLE perMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

// DDC_DISABLE_ALL of the platform headers of Windows 10 1703.
const int DIALOG_DPI_CHANGE_DISABLE_ALL = 0x0001;

// Looked up at each use: none of them is on a path that runs often.
FARPROC User32Call(const char* name)
{
    // GetModuleHandleA adds no reference, so there is nothing to free.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? GetProcAddress(user32, name) : NULL;
}

// Never returns zero, which lets callers divide by it: without a screen context or a positive
// reading it gives 96.
UINT SystemDpi()
{
    CWindowDC screen(NULL);
    if (!screen.Get())
        return BASE_DPI;
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    return dpi > 0 ? static_cast<UINT>(dpi) : BASE_DPI;
}

}  // namespace

UINT WindowDpi(HWND window)
{
    GetDpiForWindowCall getDpiForWindow =
        reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void*>(User32Call("GetDpiForWindow")));
    // GetDpiForWindow returns 0 for an invalid handle, so that case, a null window and a missing
    // call all end at the system DPI.
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi ? dpi : SystemDpi();
}

// In the fallback MulDiv rounds to the nearest pixel: a metric of 17 at a system DPI of 96 becomes
// 26 at 144 (25.5 rounded up).
int SystemMetricForDpi(int index, UINT dpi)
{
    GetSystemMetricsForDpiCall getSystemMetricsForDpi = reinterpret_cast<GetSystemMetricsForDpiCall>(
        reinterpret_cast<void*>(User32Call("GetSystemMetricsForDpi")));
    if (getSystemMetricsForDpi)
        return getSystemMetricsForDpi(index, dpi);
    // Before Windows 10 every metric is at the system DPI.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

HFONT MakeToolTipFontForDpi(UINT dpi)
{
    // A per-monitor aware process reads the metrics at the system DPI. In
    // the "W" forms: the face name stays whole, where the "A" ones would pass
    // it through the process's code page and GDI read it in the system's.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return NULL;
    const int systemDpi = static_cast<int>(SystemDpi());
    LOGFONTW& font = metrics.lfStatusFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), systemDpi);
    font.lfWidth = MulDiv(font.lfWidth, static_cast<int>(dpi), systemDpi);
    return CreateFontIndirectW(&font);
}

namespace {

// Whether the system scales the window's frame with its DPI: only for a
// per-monitor v2 window by itself. A per-monitor v1 one (Windows 10 1607)
// would need EnableNonClientDpiScaling at its WM_NCCREATE, which a dialog's
// procedure never sees, so its frame keeps the size it was made with.
bool FrameFollowsDpi(HWND window)
{
    GetWindowDpiAwarenessContextCall getContext = reinterpret_cast<GetWindowDpiAwarenessContextCall>(
        reinterpret_cast<void*>(User32Call("GetWindowDpiAwarenessContext")));
    AreDpiAwarenessContextsEqualCall equal = reinterpret_cast<AreDpiAwarenessContextsEqualCall>(
        reinterpret_cast<void*>(User32Call("AreDpiAwarenessContextsEqual")));
    return getContext && equal && equal(getContext(window), perMonitorAwareV2);
}

}  // namespace

SIZE FrameGrowthForDpi(HWND window, UINT fromDpi, UINT toDpi)
{
    SIZE growth = {0, 0};
    if (fromDpi == toDpi)
        return growth;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    if ((style & WS_CHILD) || !FrameFollowsDpi(window))
        return growth;
    AdjustWindowRectExForDpiCall adjust = reinterpret_cast<AdjustWindowRectExForDpiCall>(
        reinterpret_cast<void*>(User32Call("AdjustWindowRectExForDpi")));
    if (!adjust)
        return growth;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
    const BOOL hasMenu = GetMenu(window) != NULL;
    RECT from = {0, 0, 0, 0}, to = {0, 0, 0, 0};
    if (!adjust(&from, style, hasMenu, exStyle, fromDpi) || !adjust(&to, style, hasMenu, exStyle, toDpi))
        return growth;
    growth.cx = (to.right - to.left) - (from.right - from.left);
    growth.cy = (to.bottom - to.top) - (from.bottom - from.top);
    return growth;
}

HICON LoadIconForSize(HINSTANCE instance, UINT id, int width, int height)
{
    // The common controls are loaded already: the program's controls need them.
    HMODULE comctl32 = GetModuleHandleA("comctl32.dll");
    LoadIconWithScaleDownCall loadScaledDown = reinterpret_cast<LoadIconWithScaleDownCall>(
        reinterpret_cast<void*>(comctl32 ? GetProcAddress(comctl32, "LoadIconWithScaleDown") : NULL));
    HICON icon = NULL;
    // Any failure, or a null icon despite success, falls through to LoadImageA, whose result may
    // itself be null.
    if (loadScaledDown && SUCCEEDED(loadScaledDown(instance, MAKEINTRESOURCEW(id), width, height, &icon)) && icon)
        return icon;
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
}

void KeepDialogFromDpiScaling(HWND dialog)
{
    SetDialogDpiChangeBehaviorCall setBehavior = reinterpret_cast<SetDialogDpiChangeBehaviorCall>(
        reinterpret_cast<void*>(User32Call("SetDialogDpiChangeBehavior")));
    // The first constant is the mask of bits to change and the second their new values, so this
    // sets one bit and leaves the others as they were.
    if (setBehavior)
        setBehavior(dialog, DIALOG_DPI_CHANGE_DISABLE_ALL, DIALOG_DPI_CHANGE_DISABLE_ALL);
}

}  // namespace trellwick
