#pragma once
#include "framework/DialogDpi.h"
#include "framework/DialogObject.h"

// What the program's dialogs share: their DPI and its changes, and the
// forwarding of new colours, high contrast or theme to their children. A
// dialog's map hands the message to RouteSharedEntries after its own
// commands; its RescaleForDpi re-makes only what is the dialog's own, as
// each kit control follows the change by itself.
class CProgramDialog : public trellwick::CDialogObject, public trellwick::IDpiRescale {
public:
    // WM_GETDPISCALEDSIZE (the window size at the new DPI: see
    // CDialogDpi::ScaledSize), WM_DPICHANGED (the new DPI from the message:
    // see CDialogDpi) and new colours, high contrast or theme (the children
    // told and repainted), in that order.
    BOOL RouteSharedEntries(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    BOOL handled;
    trellwick::CDialogDpi scaling;

protected:
    explicit CProgramDialog(UINT templateId) : CDialogObject(templateId), handled(TRUE), layout(NULL) {}

    trellwick::CLayoutEngine* layout;  // which a change of DPI scales, set by the dialog; null for none
};
