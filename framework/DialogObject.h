#pragma once
/// \file
/// The base of dialog objects, bound on the dialog's first message.
#include "WindowObject.h"

namespace trellwick {

/// The dialog procedure that templates are created with: binds the object of
/// the calling thread's pending hand-off to the dialog and passes the message on.
INT_PTR CALLBACK BootstrapDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// The procedure of every dialog object: runs the object's map and stores its
/// result as the platform expects; unbinds the object after WM_NCDESTROY.
INT_PTR CALLBACK ObjectDialogProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam);

/// Base of the dialogs: created from a template, modelessly or modally, and
/// bound on the dialog's first message through the creation hand-off. The
/// template loads from appState.resourceInstance, so CAppState::Init comes first.
/// An object that goes before its dialog destroys the dialog, its map no
/// longer run: a dialog is made for its object alone, and without it would
/// show buttons that do nothing and could not be closed. Destroy the dialog
/// first for its map to see WM_DESTROY.
class CDialogObject : public CWindowObject {
public:
    /// Destroys the dialog when it is still there.
    ~CDialogObject();

    /// ObjectDialogProc, the dialog procedure every dialog's thunk jumps to:
    /// the object's map, answered as a dialog procedure answers.
    ObjectProcedure TargetProcedure();

    /// The dialog's window, or null when the template or window could not be made.
    HWND CreateModeless(HWND parent, LPARAM initParam);
    /// The end code, or DialogBoxParamA's failure value. A null owner means the
    /// thread's active window.
    INT_PTR RunModal(HWND owner, LPARAM initParam);

    const UINT templateId;  ///< the dialog template's resource id

protected:
    /// A dialog of the template with this resource id.
    explicit CDialogObject(UINT templateId);
};

}  // namespace trellwick
