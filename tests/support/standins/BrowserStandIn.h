#pragma once
#include <windows.h>

#include <string>

#include "tests/support/fixtures/SavedKey.h"

// A stand-in browser for the program under test: the shell's handlers of the
// https and http schemes start the recorder, which notes each address it gets.
// The handlers live under HKEY_CLASSES_ROOT: Wine's shell does not read the
// current user's classes. The link target setting and the browser's link
// colours are cleared too, and everything is put back afterwards.
class CBrowserStandIn {
public:
    CBrowserStandIn();
    ~CBrowserStandIn();

    bool Install();
    // What the recorder was started with, once it has written it. Half a
    // minute: on a loaded machine the shell's start of a new process can
    // take longer than ten seconds.
    std::string Opened(DWORD timeoutMs = 30000);
    // Starts a new record.
    void Forget();

    CSavedKey https, http, setting, colors;
    std::string record;
};

// The pixels of a window's client area with a colour, as a bounding box in
// client coordinates; empty when none shows.
RECT AreaOfColor(HWND window, COLORREF color);
int CountOnScreen(HWND window, COLORREF color);
