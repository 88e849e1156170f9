#include "dialogs/DemoDialog.h"

#include "app/AppState.h"
#include "framework/MessageMap.h"

CDemoDialog::CDemoDialog() : CDialogObject(templateId), handled(TRUE)
{
}

CDemoDialog::~CDemoDialog()
{
}

BOOL CDemoDialog::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_INITDIALOG) {
        handled = TRUE;
        result = HandleInitDialog(wParam, lParam);
        if (handled)
            return TRUE;
    }
    if (IsCommand(msg, wParam, IDOK)) {
        handled = TRUE;
        HandleOk(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        result = 0;
        if (handled)
            return TRUE;
    }
    if (IsCommand(msg, wParam, IDCANCEL)) {
        handled = TRUE;
        HandleCancel(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        result = 0;
        if (handled)
            return TRUE;
    }
    return FALSE;
}

BOOL CDemoDialog::HandleInitDialog(WPARAM, LPARAM)
{
    CMessagePump* pump = appState.FindPump(GetCurrentThreadId());
    if (pump) {
        pump->AddFilter(this);
        pump->AddIdleTask(this);
    }
    return TRUE;
}

bool CDemoDialog::FilterMessage(MSG* msg)
{
    return IsDialogMessageA(hwnd, msg) != FALSE;
}

bool CDemoDialog::OnIdleTick()
{
    return false;
}

void CDemoDialog::HandleOk(UINT, int, HWND)
{
    CloseAndQuit(1);
}

void CDemoDialog::HandleCancel(UINT, int, HWND)
{
    CloseAndQuit(2);
}

void CDemoDialog::CloseAndQuit(int code)
{
    DestroyWindow(hwnd);
    PostQuitMessage(code);
}
