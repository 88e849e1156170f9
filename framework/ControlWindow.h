#pragma once
#include "WindowObject.h"

LRESULT CALLBACK ObjectWindowProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam);

// Base of every control class: takes over an existing control by subclassing;
// what its map does not handle goes on to the procedure it replaced.
class CControlWindow : public CWindowObject {
public:
    CControlWindow();

    ObjectProcedure TargetProcedure();

    // False when the platform refuses the new procedure; the object then stays unbound.
    bool AttachBySubclass(HWND control);

    WNDPROC prevProc;
};
