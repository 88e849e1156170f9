#pragma once
#include <windows.h>

#include "harness/ImportHook.h"

// WM_SETREDRAW FALSE takes WS_VISIBLE away from the window it reaches: a
// top-level window so treated is hidden to hit testing, and a move of it
// (the rectangle of a DPI change) runs as on a hidden window, which the
// desktop compositor shows as a stale frame. Wine shows nothing of it, so the
// watch stands in: it counts every WM_SETREDRAW that this program's code
// sends to a window that is not a child, for as long as it lives.
class CTopLevelRedrawWatch {
public:
    CTopLevelRedrawWatch()
    {
        Count() = 0;
        RealA() = reinterpret_cast<SendCall>(HookImport("user32.dll", "SendMessageA", reinterpret_cast<void*>(SendA)));
        RealW() = reinterpret_cast<SendCall>(HookImport("user32.dll", "SendMessageW", reinterpret_cast<void*>(SendW)));
    }
    ~CTopLevelRedrawWatch()
    {
        if (RealA())
            HookImport("user32.dll", "SendMessageA", reinterpret_cast<void*>(RealA()));
        if (RealW())
            HookImport("user32.dll", "SendMessageW", reinterpret_cast<void*>(RealW()));
    }

    bool IsWatching() const { return RealA() != 0; }
    // The WM_SETREDRAW messages sent to top-level windows so far.
    int TopLevelRedraws() const { return Count(); }

private:
    CTopLevelRedrawWatch(const CTopLevelRedrawWatch&);
    CTopLevelRedrawWatch& operator=(const CTopLevelRedrawWatch&);

    typedef LRESULT(WINAPI* SendCall)(HWND, UINT, WPARAM, LPARAM);
    static int& Count()
    {
        static int count;
        return count;
    }
    static SendCall& RealA()
    {
        static SendCall call;
        return call;
    }
    static SendCall& RealW()
    {
        static SendCall call;
        return call;
    }
    static void Look(HWND window, UINT msg)
    {
        if (msg == WM_SETREDRAW && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            ++Count();
    }
    static LRESULT WINAPI SendA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Look(window, msg);
        return RealA()(window, msg, wParam, lParam);
    }
    static LRESULT WINAPI SendW(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Look(window, msg);
        return RealW()(window, msg, wParam, lParam);
    }
};
