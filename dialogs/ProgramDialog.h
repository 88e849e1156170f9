#pragma once
#include "framework/DialogDpi.h"
#include "framework/DialogObject.h"

using namespace trellwick;

// What the program's dialogs share: their DPI and its changes, and the
// forwarding of new colours, high contrast or theme to their children. A
// dialog's map hands the message to RouteSharedEntries after its own
// commands; its RescaleForDpi re-makes only what is the dialog's own, as
// each kit control follows the change by itself.
class CProgramDialog : public CDialogObject, public IDpiRescale {
public:
    // WM_GETDPISCALEDSIZE, WM_DPICHANGED and the colour changes, in that order.
    BOOL RouteSharedEntries(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window size at the new DPI; see CDialogDpi::ScaledSize.
    LRESULT HandleGetDpiScaledSize(WPARAM wParam, LPARAM lParam);
    // Takes the new DPI from the message; see CDialogDpi.
    LRESULT HandleDpiChanged(WPARAM wParam, LPARAM lParam);
    // New colours, high contrast or theme: the children are told and repainted.
    LRESULT HandleColourChange(UINT msg, WPARAM wParam, LPARAM lParam);

    BOOL handled;
    CDialogDpi scaling;

protected:
    explicit CProgramDialog(UINT templateId);
    // The dialog's layout, which a change of DPI scales; null for none.
    virtual CLayoutEngine* LayoutEngine() = 0;
};
