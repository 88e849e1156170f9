/*
 * Ties a self-painted control's focus cue to its window's UI state and the contrast setting.
 */
#include "controls/FocusCues.h"

#include "framework/SystemColours.h"

namespace trellwick {

bool ShowsFocusCues(HWND window)
{
    return IsHighContrastOn() || !(SendMessageA(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

void DrawFocusCue(HDC dc, const RECT& rect)
{
    if (IsHighContrastOn())
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWTEXT));
    else
        DrawFocusRect(dc, &rect);
}

bool UpdateFocusCues(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Read before DefWindowProcA stores the new state; in high contrast both readings are true, so
    // no change is reported.
    const bool before = ShowsFocusCues(window);
    DefWindowProcA(window, WM_UPDATEUISTATE, wParam, lParam);
    return ShowsFocusCues(window) != before;
}

bool IsDialogDefault(HWND window)
{
    const LRESULT defaultId = SendMessageA(GetParent(window), DM_GETDEFID, 0, 0);
    // Without a default button the answer is 0, so the high word keeps a control with id 0 from
    // matching.
    return HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == GetDlgCtrlID(window);
}

}  // namespace trellwick
