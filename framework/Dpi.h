#pragma once
/// \file
/// Sizes for the DPI a window is shown at. The calls newer than Windows 7 are
/// looked up at run time; without them the system DPI stands in.
#include <windows.h>

#ifndef WM_GETDPISCALEDSIZE
/// Windows 10 1703's message, which headers for older systems lack.
#define WM_GETDPISCALEDSIZE 0x02E4
#endif
#ifndef WM_DPICHANGED_AFTERPARENT
/// Windows 10 1703's message to each child of a window whose DPI changed.
#define WM_DPICHANGED_AFTERPARENT 0x02E3
#endif

namespace trellwick {

/// The DPI at which lengths are given: 100%.
const UINT BASE_DPI = 96;

/// The window's DPI (GetDpiForWindow), or the system's where the platform
/// cannot say; a null window gives the system's.
UINT WindowDpi(HWND window);

/// A length given at 96 DPI, at the DPI given.
inline int ScaleToDpi(int length, UINT dpi)
{
    return MulDiv(length, static_cast<int>(dpi), BASE_DPI);
}

/// GetSystemMetrics at the DPI given (GetSystemMetricsForDpi, or the system
/// DPI's metric scaled where that call is missing).
int SystemMetricForDpi(int index, UINT dpi);

/// The font that tooltips take (the status font of the non-client metrics)
/// made at the DPI given, which the caller deletes; null when it cannot be
/// made. The metrics are read at the system DPI and scaled.
HFONT MakeToolTipFontForDpi(UINT dpi);

/// How much a top-level window's frame grows (or shrinks, when negative) from
/// one DPI to another, as AdjustWindowRectExForDpi sizes it (Windows 10 scales
/// the caption and the borders with the DPI); zero for a child window and
/// where that call is missing, whose frames keep their size.
SIZE FrameGrowthForDpi(HWND window, UINT fromDpi, UINT toDpi);

/// An icon resource at the size given, which the caller destroys: where the
/// icon has no frame of that size (28 pixels at 175%, 36 at 225%), the next
/// larger frame scaled down smoothly (LoadIconWithScaleDown of the common
/// controls, where they have it) rather than the nearest one stretched
/// (LoadImageA, the fallback).
HICON LoadIconForSize(HINSTANCE instance, UINT id, int width, int height);

/// Tells each child of window of its new DPI, as Windows tells the children of
/// a per-monitor v2 window (and nothing else does): WM_DPICHANGED_AFTERPARENT
/// with the DPI in wParam, where the platform's own has 0. A kit control
/// takes both alike, and the second one of a change changes nothing.
inline void ForwardDpiChange(HWND window, UINT dpi)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_DPICHANGED_AFTERPARENT, dpi, 0);
}

/// Keeps the dialog manager from rescaling the dialog on its own when its DPI
/// changes (SetDialogDpiChangeBehavior, where it exists), so that the
/// dialog's own handling is the only one.
void KeepDialogFromDpiScaling(HWND dialog);

}  // namespace trellwick
