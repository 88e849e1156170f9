#pragma once
/// \file
/// The base of the control classes, bound to a control by subclassing.
#include "WindowObject.h"

/// The procedure of every control object: runs the object's map, passes what
/// it leaves to the replaced procedure, and on WM_NCDESTROY puts that procedure
/// back and unbinds the object.
LRESULT CALLBACK ObjectWindowProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam);

/// Base of every control class: takes over an existing control by subclassing;
/// what its map does not handle goes on to the procedure it replaced.
class CControlWindow : public CWindowObject {
public:
    /// An unbound control: prevProc is DefWindowProcA.
    CControlWindow();

    /// ObjectWindowProc.
    ObjectProcedure TargetProcedure();

    /// Binds the object to control by replacing its window procedure, then
    /// runs PrepareWindow. False when the object has no thunk or the platform
    /// refuses the new procedure; the object then stays unbound.
    bool AttachBySubclass(HWND control);

    /// The control's one set-up of its window, once it is bound: called by
    /// AttachBySubclass, and by a control's WM_CREATE entry when the object
    /// made the window itself. Nothing here.
    virtual void PrepareWindow();

    WNDPROC prevProc;  ///< the replaced procedure; DefWindowProcA while unbound
};
