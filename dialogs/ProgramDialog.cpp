/*
 * Answers the two DPI messages for a dialog and ends their routing, while a colour change is acted
 * on and still returns FALSE.
 */
#include "dialogs/ProgramDialog.h"

#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"
#include "framework/SystemColours.h"

using namespace trellwick;

BOOL RouteSharedEntries(HWND dialog, CDialogDpi& scaling, CLayoutEngine* layout, IDpiRescale* host, UINT msg,
                        WPARAM wParam, LPARAM lParam, LRESULT& result, BOOL& handled)
{
    if (msg == WM_GETDPISCALEDSIZE) {
        result = scaling.ScaledSize(dialog, LOWORD(wParam), reinterpret_cast<SIZE*>(lParam));
        // Sets the caller's flag and returns TRUE in one step; result must already hold the answer
        // by then.
        return handled = TRUE;
    }
    if (msg == WM_DPICHANGED) {
        scaling.ApplyDpiChange(dialog, wParam, reinterpret_cast<const RECT*>(lParam), layout, host);
        result = 0;
        return handled = TRUE;
    }
    // Observed, and on to the dialog manager.
    if (IsColourChange(msg, wParam, lParam)) {
        ForwardColourChange(dialog, msg, wParam, lParam);
        ApplyColourMode(dialog);
    }
    return FALSE;
}
