#include "dialogs/DemoDialog.h"

#include "app/AppState.h"
#include "dialogs/LinkTarget.h"
#include "framework/FmtString.h"
#include "framework/MessageMap.h"

const LayoutEntry CDemoDialog::layoutMap[] = {
    {IDOK, LAYOUT_SHIFT_X},
    {IDCANCEL, LAYOUT_SHIFT_X},
    {IDC_MORE_LINKS, LAYOUT_SHIFT_X},
    {IDC_FIXED_TREE, LAYOUT_STRETCH_X},
    {IDC_LINK, LAYOUT_SHIFT_X},
    {IDC_CHECK_LIST, LAYOUT_STRETCH_X},
    {IDC_SEASON_LABEL, LAYOUT_SHIFT_X},
    {IDC_SEASON, LAYOUT_SHIFT_X},
    {IDC_WRAPPER_TREE, LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y},
    {-1, 0},
};

namespace {

void SetIconFromGroup(HWND dialog, WPARAM which, int widthMetric, int heightMetric)
{
    HANDLE icon = LoadImageA(appState.resourceInstance, MAKEINTRESOURCEA(IDI_TRELLWICK), IMAGE_ICON,
                             GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR);
    SendMessageA(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

CDemoDialog::CDemoDialog() : CDialogObject(templateId), handled(TRUE), link(0), season(3)
{
}

BOOL CDemoDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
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
    if (CLayoutResizer<CDemoDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return TRUE;
    return FALSE;
}

BOOL CDemoDialog::HandleInitDialog(WPARAM, LPARAM)
{
    InitLayout(true, true, WS_CLIPCHILDREN);
    CenterOnParent(NULL);
    SetIconFromGroup(hwnd, ICON_BIG, SM_CXICON, SM_CYICON);
    SetIconFromGroup(hwnd, ICON_SMALL, SM_CXSMICON, SM_CYSMICON);

    CMessagePump* pump = appState.FindPump(GetCurrentThreadId());
    if (pump) {
        pump->AddFilter(this);
        pump->AddIdleTask(this);
    }
    ExchangeData(false, -1);

    char target[LINK_TARGET_SIZE];
    link.SetLinkTarget(ReadLinkTarget(target));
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
    if (ExchangeData(true, -1))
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

bool CDemoDialog::ExchangeData(bool save, int controlId)
{
    // The entries of the controls that are attached here come with those controls.
    if (controlId == -1 || controlId == IDC_LINK)
        AttachLinkLabel(hwnd, IDC_LINK, link, save);
    if (controlId == -1 || controlId == IDC_SEASON) {
        if (!ExchangeInt(IDC_SEASON, season, true, save, true, 1, 7))
            return false;
    }
    return true;
}

void CDemoDialog::ReportInvalidValue(UINT controlId, bool, const ValidationFailure& failure)
{
    CFmtString text;
    text.Printf("Enter a number between %d and %d", failure.minimum, failure.maximum);
    MessageBoxA(hwnd, text.Text(), "Trellwick", MB_ICONWARNING);
    SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, controlId)), TRUE);
}
