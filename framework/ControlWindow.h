#pragma once
/// \file
/// The base of the control classes, bound to a control by subclassing.
#include "WindowObject.h"

namespace trellwick {

/// The procedure of every control object: runs the object's map, passes what
/// it leaves to the replaced procedure, and on WM_NCDESTROY puts that procedure
/// back and unbinds the object.
LRESULT CALLBACK ObjectWindowProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam);

/// Base of every control class: takes over an existing control by subclassing;
/// what its map does not handle goes on to the procedure it replaced. The
/// object may go before its window: its destructor gives the window back, as
/// Detach does.
class CControlWindow : public CWindowObject {
public:
    /// An unbound control: prevProc is DefWindowProcA.
    CControlWindow();
    /// Detaches, so that the window has its own procedure back before the object goes.
    ~CControlWindow();

    /// ObjectWindowProc, the procedure every control's thunk jumps to: the
    /// object's map, then the replaced procedure.
    ObjectProcedure TargetProcedure();

    /// Binds the object to control by replacing its window procedure, then
    /// runs PrepareWindow. False when the object is bound already, has no
    /// thunk or the platform refuses the new procedure; the object then stays
    /// as it was.
    bool AttachBySubclass(HWND control);
    /// Gives the window back and leaves the object unbound, free to be
    /// attached again: OnDetach first, then the replaced procedure is put back
    /// where ours is still the window's procedure; where another procedure was
    /// put above ours, our stub stays valid, passing messages on, until the
    /// window's last message. The window, or null when the object was unbound.
    /// A class that overrides OnDetach calls Detach in its own destructor.
    HWND Detach();

    /// The control's one set-up of its window, once it is bound: called by
    /// AttachBySubclass, and by a control's WM_CREATE entry when the object
    /// made the window itself. Nothing here.
    virtual void PrepareWindow();

    WNDPROC prevProc;  ///< the replaced procedure; DefWindowProcA while unbound

    /// Calls the replaced procedure in the form the window was subclassed in:
    /// "W" for a Unicode window, which so stays Unicode and gets its
    /// characters (a surrogate pair's two units among them) untranslated.
    LRESULT CallPrevious(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    /// Whether the window was subclassed with the "W" forms (IsWindowUnicode at attaching).
    bool IsUnicodeSubclass() const { return unicode; }

protected:
    bool unicode;  ///< the form of the subclassing, the window's own: true for the "W" form

    /// Called by Detach while the window is still bound: undoes what the
    /// object did to the window and destroys the windows it made for it.
    virtual void OnDetach(HWND window);
};

}  // namespace trellwick
