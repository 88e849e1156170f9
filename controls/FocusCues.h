#pragma once
#include <windows.h>

// Whether the window shows its focus rectangle now: the platform hides focus
// cues until the keyboard is used (WM_QUERYUISTATE reports UISF_HIDEFOCUS).
bool ShowsFocusCues(HWND window);

// WM_UPDATEUISTATE for a control that paints its own focus cues: the window
// keeps the new state (DefWindowProcA, not the control's class procedure,
// which would paint cues of its own over the control's), and true when the
// focus cue changed, so that the control repaints.
bool UpdateFocusCues(HWND window, WPARAM wParam, LPARAM lParam);
