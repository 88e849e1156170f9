#pragma once
/// \file
/// A window's children, listed once for several passes over them.
#include <windows.h>

namespace trellwick {

/// The children of a window as they are when it is made, in the platform's
/// order, for a caller that goes over them more than once: each step of a
/// GetWindow walk asks the window manager again, which on some systems is a
/// round trip to another process. Children beyond the list's room are walked
/// from its last one at each pass.
class CChildWindows {
public:
    /// Lists the children of parent.
    explicit CChildWindows(HWND parent) : count(0)
    {
        for (HWND child = GetWindow(parent, GW_CHILD); child && count < ROOM; child = GetWindow(child, GW_HWNDNEXT))
            children[count++] = child;
    }

    /// Calls each(child) for every child, in the platform's order.
    template <class TEach>
    void ForEach(TEach each) const
    {
        for (int i = 0; i < count; ++i)
            each(children[i]);
        if (count == ROOM) {
            for (HWND child = GetWindow(children[ROOM - 1], GW_HWNDNEXT); child; child = GetWindow(child, GW_HWNDNEXT))
                each(child);
        }
    }

    /// How many children the list holds (at most its room).
    int Listed() const { return count; }

private:
    enum { ROOM = 64 };
    HWND children[ROOM];
    int count;
};

}  // namespace trellwick
