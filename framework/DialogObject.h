#pragma once
#include "WindowObject.h"

INT_PTR CALLBACK BootstrapDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ObjectDialogProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam);

// Base of the dialogs: created from a template, modelessly or modally, and
// bound on the dialog's first message through the creation hand-off.
class CDialogObject : public CWindowObject {
public:
    ObjectProcedure TargetProcedure();

    // The dialog's window, or null when the template or window could not be made.
    HWND CreateModeless(HWND parent, LPARAM initParam);
    // The end code, or DialogBoxParamA's failure value. A null owner means the
    // thread's active window.
    INT_PTR RunModal(HWND owner, LPARAM initParam);

    const UINT templateId;

protected:
    explicit CDialogObject(UINT templateId);
};
