#pragma once
#include <windows.h>

// Windows' keyboard cues where Wine has none: Wine 8 answers WM_QUERYUISTATE
// with 0 and keeps no state. A window that the stand-in serves answers
// WM_QUERYUISTATE from the state that WM_UPDATEUISTATE gave it through
// DefWindowProcA, as Windows' DefWindowProc keeps it. One at a time.
class CUiStateStandIn {
public:
    // Points the program's DefWindowProcA at the stand-in for its lifetime.
    CUiStateStandIn();
    ~CUiStateStandIn();

    bool IsReady() const;
    // Subclasses the window, before whatever subclasses it afterwards, with
    // the UISF_ flags it starts with (Windows hides the focus cues of a
    // dialog opened by the mouse).
    bool Serve(HWND window, WORD flags);
    // What the dialog manager tells each child when the keyboard cues change.
    static void Update(HWND window, WORD action, WORD flags);

private:
    CUiStateStandIn(const CUiStateStandIn&);
    CUiStateStandIn& operator=(const CUiStateStandIn&);
};
