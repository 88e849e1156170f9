#pragma once
#include <windows.h>

// Sizes for the DPI a window is shown at. The calls newer than Windows 7 are
// looked up at run time; without them the system DPI stands in.
const UINT BASE_DPI = 96;

// The window's DPI, or the system's where the platform cannot say.
UINT WindowDpi(HWND window);
// A length given at 96 DPI, at the DPI given.
inline int ScaleToDpi(int length, UINT dpi)
{
    return MulDiv(length, static_cast<int>(dpi), BASE_DPI);
}
// GetSystemMetrics at the DPI given.
int SystemMetricForDpi(int index, UINT dpi);
// Keeps the dialog manager from rescaling the dialog on its own when its DPI
// changes, so that the dialog's own handling is the only one.
void KeepDialogFromDpiScaling(HWND dialog);
