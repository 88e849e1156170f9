#pragma once
/// \file
/// The base of every object bound to a window.
#include <windows.h>

#include "ProcThunk.h"

/// The Trellwick kit: its framework, its controls and their process-wide state.
namespace trellwick {

class CWindowObject;

/// The address a thunk jumps to: a window or dialog procedure that takes the
/// object in place of the window handle.
typedef const void* ObjectProcedure;

/// Base of every object bound to a window through its own thunk. The object
/// is bound while the window lives, and hwnd turns null after the window's
/// last message. It may also go first: a control object then gives its window
/// back, and a dialog object destroys its dialog.
class CWindowObject {
public:
    /// An unbound object: hwnd null, a thunk of its own (unallocated when memory ran out).
    CWindowObject();

    /// The message map: true when handled, with the message result in result.
    /// Map id 0 is the plain message; 1 is a message reflected back by the parent.
    virtual BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) = 0;
    /// The shared procedure that this kind of object's thunk jumps to.
    virtual ObjectProcedure TargetProcedure() = 0;
    /// Called once after the window's last message, with the handle it had.
    virtual void OnLastMessage(HWND lastHwnd);

    /// Frees the thunk; the window must be gone or unbound first.
    virtual ~CWindowObject();

    /// Centres the window on hwndCenter, or on its parent or owner when null,
    /// kept inside the work area (top-level) or the parent's client area (child).
    /// The result of the move (SetWindowPos): FALSE when the window could not be moved.
    BOOL CenterOnParent(HWND hwndCenter);

    /// Sends a child's notification back to the child it concerns, its number
    /// raised by REFLECT_BASE, and returns the child's reply. Clears handled
    /// when the message names no child or is not one that is reflected.
    LRESULT ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

    HWND hwnd;        ///< the bound window; null before binding and after its last message
    CProcThunk thunk; ///< the object's own window procedure, owned

private:
    CWindowObject(const CWindowObject&);
    CWindowObject& operator=(const CWindowObject&);
};

}  // namespace trellwick
