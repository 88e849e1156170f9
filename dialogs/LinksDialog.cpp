#include "dialogs/LinksDialog.h"

#include "dialogs/LinkTarget.h"
#include "framework/MessageMap.h"

const LayoutEntry CLinksDialog::layoutMap[] = {
    {IDOK, LAYOUT_SHIFT_X},
    {IDC_LINKS_TEXT, LAYOUT_STRETCH_X},
    {IDC_HOVER_LINK, LAYOUT_STRETCH_X},
    {IDC_UNDERLINED_LINK, LAYOUT_STRETCH_X},
    {IDC_BOLD_LINK, LAYOUT_STRETCH_X},
    {-1, 0},
};

CLinksDialog::CLinksDialog() : CDialogObject(templateId), link1008(0), link1009(0), link1010(0)
{
}

BOOL CLinksDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    BOOL handled = TRUE;
    if (msg == WM_INITDIALOG) {
        result = HandleInitDialog(wParam, lParam, handled);
        if (handled)
            return TRUE;
    }
    if (IsCommand(msg, wParam, IDOK) || IsCommand(msg, wParam, IDCANCEL)) {
        handled = TRUE;
        result = HandleCloseCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), handled);
        if (handled)
            return TRUE;
    }
    if (msg == WM_DPICHANGED) {
        handled = TRUE;
        result = HandleDpiChanged(wParam, lParam, handled);
        if (handled)
            return TRUE;
    }
    return CLayoutResizer<CLinksDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0);
}

BOOL CLinksDialog::HandleInitDialog(WPARAM, LPARAM, BOOL&)
{
    // Before the labels are attached: their set-up reads the style.
    link1008.linkStyle = LINKSTYLE_TAGGED_BOLD | LINKSTYLE_HOVER_FONT;
    link1009.linkStyle = LINKSTYLE_TAGGED;
    link1010.linkStyle = LINKSTYLE_TAGGED_BOLD;
    scaling.InitDpi(hwnd);
    InitLayout(true, false, WS_CLIPCHILDREN);
    CenterOnParent(GetParent(hwnd));
    ExchangeData(false, -1);

    char target[LINK_TARGET_SIZE];
    const char* address = ReadLinkTarget(target);
    link1008.SetLinkTarget(address);
    link1009.SetLinkTarget(address);
    link1010.SetLinkTarget(address);
    link1008.toolTip.AddTool(link1008.hwnd, "Clickety!", &link1008.linkRect, 1);
    return TRUE;
}

LRESULT CLinksDialog::HandleCloseCommand(UINT, int id, HWND, BOOL&)
{
    EndDialog(hwnd, id);
    return 0;
}

LRESULT CLinksDialog::HandleDpiChanged(WPARAM wParam, LPARAM lParam, BOOL&)
{
    scaling.ApplyDpiChange(hwnd, wParam, reinterpret_cast<const RECT*>(lParam), this, this);
    return 0;
}

void CLinksDialog::RescaleForDpi(UINT)
{
    link1008.FollowFont();
    link1009.FollowFont();
    link1010.FollowFont();
}

bool CLinksDialog::ExchangeData(bool save, int controlId)
{
    if (controlId == -1 || controlId == IDC_HOVER_LINK)
        AttachLinkLabel(hwnd, IDC_HOVER_LINK, link1008, save);
    if (controlId == -1 || controlId == IDC_UNDERLINED_LINK)
        AttachLinkLabel(hwnd, IDC_UNDERLINED_LINK, link1009, save);
    if (controlId == -1 || controlId == IDC_BOLD_LINK)
        AttachLinkLabel(hwnd, IDC_BOLD_LINK, link1010, save);
    return true;
}
