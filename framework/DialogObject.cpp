#include "framework/DialogObject.h"

#include "app/AppState.h"

namespace trellwick {

namespace {

// For these messages the platform reads the dialog procedure's return value itself; for others it
// reads DWLP_MSGRESULT when the procedure returns TRUE.
bool ReturnsResultItself(UINT msg)
{
    return msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_COMPAREITEM ||
           msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

// The procedure of a dialog whose object has gone: the platform's defaults alone.
INT_PTR CALLBACK UnboundDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

CDialogObject::CDialogObject(UINT templateId) : templateId(templateId)
{
}

CDialogObject::~CDialogObject()
{
    HWND dialog = hwnd;
    if (!dialog)
        return;
    // The object's map cannot run from here on: the dialog goes on its
    // defaults, and then goes itself, as it was made for the object alone.
    hwnd = 0;
    if (GetWindowLongPtrA(dialog, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(thunk.Code()))
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(UnboundDialogProc));
    else
        thunk.LeaveToWindow(dialog, reinterpret_cast<WNDPROC>(UnboundDialogProc));
    DestroyWindow(dialog);
}

ObjectProcedure CDialogObject::TargetProcedure()
{
    return reinterpret_cast<ObjectProcedure>(ObjectDialogProc);
}

HWND CDialogObject::CreateModeless(HWND parent, LPARAM initParam)
{
    if (!thunk.IsAllocated())
        return 0;
    // Pushed before the call, since the dialog's first messages arrive while it is still running.
    appState.PushHandoff(thunk.HandoffRecord(), this);
    HWND dialog = CreateDialogParamA(appState.resourceInstance, MAKEINTRESOURCEA(templateId), parent,
                                     BootstrapDialogProc, initParam);
    if (!dialog)
        appState.CancelHandoff(thunk.HandoffRecord());  // the record must not stay linked in a dead object
    return dialog;
}

INT_PTR CDialogObject::RunModal(HWND owner, LPARAM initParam)
{
    if (!owner)
        owner = GetActiveWindow();
    if (!thunk.IsAllocated())
        return -1;
    appState.PushHandoff(thunk.HandoffRecord(), this);
    INT_PTR code = DialogBoxParamA(appState.resourceInstance, MAKEINTRESOURCEA(templateId), owner,
                                   BootstrapDialogProc, initParam);
    // Zero is ambiguous: DialogBoxParamA gives it for an invalid owner, but a dialog may also end
    // with code 0.
    if (code == -1 || code == 0)
        appState.CancelHandoff(thunk.HandoffRecord());  // unlinks only a record no message has taken
    return code;
}

INT_PTR CALLBACK BootstrapDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWindowObject* object = appState.TakeHandoff();
    if (!object)
        return FALSE;  // a dialog created without a hand-off stays unbound
    object->hwnd = hwnd;
    object->thunk.Write(object->TargetProcedure(), object);
    SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(object->thunk.Code()));
    // The new procedure only serves later messages, so the current one is forwarded by hand or the
    // object's map would miss it.
    DLGPROC thunkProc = reinterpret_cast<DLGPROC>(object->thunk.Code());
    return thunkProc(hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK ObjectDialogProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (object->RouteMessage(object->hwnd, msg, wParam, lParam, result, 0)) {
        if (ReturnsResultItself(msg))
            return result;
        // Read after routing: a handler that destroyed the dialog left it null.
        SetWindowLongPtrA(object->hwnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
    if (msg == WM_NCDESTROY) {
        HWND lastHwnd = object->hwnd;
        // The handle is saved first because the object must already be unbound when the hook runs.
        object->hwnd = 0;
        object->OnLastMessage(lastHwnd);
    }
    return FALSE;
}

}  // namespace trellwick
