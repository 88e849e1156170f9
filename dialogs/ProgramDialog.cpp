#include "dialogs/ProgramDialog.h"

#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/SystemColours.h"

CProgramDialog::CProgramDialog(UINT templateId) : CDialogObject(templateId), handled(TRUE)
{
}

BOOL CProgramDialog::RouteSharedEntries(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (msg == WM_GETDPISCALEDSIZE &&
        RunHandler(this, result, [&] { return HandleGetDpiScaledSize(wParam, lParam); }))
        return TRUE;
    if (msg == WM_DPICHANGED && RunHandler(this, result, [&] { return HandleDpiChanged(wParam, lParam); }))
        return TRUE;
    if (IsColourChange(msg, wParam) &&
        RunHandler(this, result, [&] { return HandleColourChange(msg, wParam, lParam); }))
        return TRUE;
    return FALSE;
}

LRESULT CProgramDialog::HandleGetDpiScaledSize(WPARAM wParam, LPARAM lParam)
{
    return scaling.ScaledSize(hwnd, LOWORD(wParam), reinterpret_cast<SIZE*>(lParam));
}

LRESULT CProgramDialog::HandleDpiChanged(WPARAM wParam, LPARAM lParam)
{
    scaling.ApplyDpiChange(hwnd, wParam, reinterpret_cast<const RECT*>(lParam), LayoutEngine(), this);
    return 0;
}

LRESULT CProgramDialog::HandleColourChange(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardColourChange(hwnd, msg, wParam, lParam);
    handled = FALSE;
    return 0;
}
