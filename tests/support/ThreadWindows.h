#pragma once
#include <windows.h>

// What a test that plays the user from a timer in the program's own thread
// does to its windows: the program's dialogs run there, so a search and a
// sent message reach them at once, inside their modal loops too.

namespace ThreadWindowsDetail {

struct Search {
    const char* caption;
    HWND except;
    int childId;
    HWND found;
};

inline BOOL CALLBACK Match(HWND window, LPARAM lParam)
{
    Search* s = reinterpret_cast<Search*>(lParam);
    char text[64] = "";
    GetWindowTextA(window, text, sizeof(text));
    if (window == s->except || !IsWindowVisible(window) || lstrcmpA(text, s->caption) != 0 ||
        (s->childId && !GetDlgItem(window, s->childId)))
        return TRUE;
    s->found = window;
    return FALSE;
}

}  // namespace ThreadWindowsDetail

// A visible top-level window of this thread with the caption, other than
// except, and with a child of that id when one is given.
inline HWND ThreadWindow(const char* caption, HWND except, int childId = 0)
{
    ThreadWindowsDetail::Search search = {caption, except, childId, NULL};
    EnumThreadWindows(GetCurrentThreadId(), ThreadWindowsDetail::Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click of the dialog's button as the button itself reports it.
inline void Command(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The window's frame grown (or shrunk) by dx and dy from its top-left corner.
inline void Resize(HWND window, int dx, int dy)
{
    RECT frame;
    GetWindowRect(window, &frame);
    SetWindowPos(window, NULL, 0, 0, frame.right - frame.left + dx, frame.bottom - frame.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
