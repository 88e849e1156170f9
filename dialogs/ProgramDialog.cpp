#include "dialogs/ProgramDialog.h"

#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/SystemColours.h"

using namespace trellwick;

BOOL CProgramDialog::RouteSharedEntries(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (msg == WM_GETDPISCALEDSIZE && RunHandler(this, result, [&] {
            return scaling.ScaledSize(hwnd, LOWORD(wParam), reinterpret_cast<SIZE*>(lParam));
        }))
        return TRUE;
    if (msg == WM_DPICHANGED && RunHandler(this, result, [&] {
            scaling.ApplyDpiChange(hwnd, wParam, reinterpret_cast<const RECT*>(lParam), layout, this);
            return 0;
        }))
        return TRUE;
    if (IsColourChange(msg, wParam) && RunHandler(this, result, [&] {
            ForwardColourChange(hwnd, msg, wParam, lParam);
            handled = FALSE;
            return 0;
        }))
        return TRUE;
    return FALSE;
}
