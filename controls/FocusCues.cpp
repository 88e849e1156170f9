/*
 * Reads a window's focus-cue state by message, and detects a change by comparing it before and
 * after DefWindowProcA.
 */
#include "controls/FocusCues.h"

bool ShowsFocusCues(HWND window)
{
    return !(SendMessageA(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

bool UpdateFocusCues(HWND window, WPARAM wParam, LPARAM lParam)
{
    const bool before = ShowsFocusCues(window);
    DefWindowProcA(window, WM_UPDATEUISTATE, wParam, lParam);
    return ShowsFocusCues(window) != before;
}
