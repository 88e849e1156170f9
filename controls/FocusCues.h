#pragma once
/// \file
/// The focus-cue rule, for a control that paints its own focus rectangle.
#include <windows.h>

namespace trellwick {

/// Whether the window shows its focus rectangle now: the platform hides focus
/// cues until the keyboard is used (WM_QUERYUISTATE reports UISF_HIDEFOCUS),
/// except in high contrast, where they always show.
bool ShowsFocusCues(HWND window);

/// The focus rectangle: the platform's dotted one, or in high contrast a line
/// in the text colour, which an inverted dot over coloured text would not be.
void DrawFocusCue(HDC dc, const RECT& rect);

/// WM_UPDATEUISTATE for a control that paints its own focus cues: the window
/// keeps the new state (DefWindowProcA, not the control's class procedure,
/// which would paint cues of its own over the control's), and true when the
/// focus cue changed, so that the control repaints. CEnhancedControl's
/// ECK_FOCUSABLE kind calls it.
bool UpdateFocusCues(HWND window, WPARAM wParam, LPARAM lParam);

/// Whether the window is its dialog's default button (DM_GETDEFID), the one
/// that Enter presses and that alone is drawn with the default look; the focus
/// shows by the focus rectangle instead.
bool IsDialogDefault(HWND window);

}  // namespace trellwick
