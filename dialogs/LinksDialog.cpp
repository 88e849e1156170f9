/*
 * Runs a modal dialog with three link labels that all open the same address. RouteMessage is the
 * way in: WM_INITDIALOG styles the labels, attaches them through ExchangeData and then gives them
 * their target, while later messages close the dialog, follow a DPI change or fall through to the
 * layout code. The labels are members, so they last as long as the dialog object.
 */
#include "dialogs/LinksDialog.h"

#include "dialogs/LinkTarget.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"

// No entry has a Y flag, so extra height moves nothing; extra width goes to the text and the
// labels, and shifts the OK button.
const LayoutEntry CLinksDialog::layoutMap[] = {
    {IDOK, LAYOUT_SHIFT_X},
    {IDC_LINKS_TEXT, LAYOUT_STRETCH_X},
    {IDC_HOVER_LINK, LAYOUT_STRETCH_X},
    {IDC_UNDERLINED_LINK, LAYOUT_STRETCH_X},
    {IDC_BOLD_LINK, LAYOUT_STRETCH_X},
    {-1, 0},
};

CLinksDialog::CLinksDialog() : CDialogObject(templateId), handled(TRUE), link1008(0), link1009(0), link1010(0)
{
}

BOOL CLinksDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_INITDIALOG && RunHandler(this, result, [&] { return HandleInitDialog(wParam, lParam); }))
        return TRUE;
    if (IsCommand(msg, wParam, IDOK) &&
        RunCommandHandler(this, result, &CLinksDialog::HandleCloseCommand, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDCANCEL) &&
        RunCommandHandler(this, result, &CLinksDialog::HandleCloseCommand, wParam, lParam))
        return TRUE;
    if (msg == WM_GETDPISCALEDSIZE &&
        RunHandler(this, result, [&] { return HandleGetDpiScaledSize(wParam, lParam); }))
        return TRUE;
    if (msg == WM_DPICHANGED && RunHandler(this, result, [&] { return HandleDpiChanged(wParam, lParam); }))
        return TRUE;
    if (CLayoutResizer<CLinksDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return TRUE;
    return FALSE;
}

BOOL CLinksDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // Before the labels are attached: their set-up reads the style.
    link1008.SetLinkStyle(LINKSTYLE_TAGGED_BOLD | LINKSTYLE_HOVER_FONT);
    link1009.SetLinkStyle(LINKSTYLE_TAGGED);
    link1010.SetLinkStyle(LINKSTYLE_TAGGED_BOLD);
    scaling.InitDpi(hwnd);
    InitLayout(true, false, WS_CLIPCHILDREN);
    CenterOnParent(GetParent(hwnd));
    // With -1 all three labels are attached; a single control id would attach just that one.
    ExchangeData(false, -1);

    char target[LINK_TARGET_SIZE];
    // One read serves all three labels. A missing or unacceptable setting yields the default
    // address, so there is always a target to set.
    const char* address = ReadLinkTarget(target);
    link1008.SetLinkTarget(address);
    link1009.SetLinkTarget(address);
    link1010.SetLinkTarget(address);
    link1008.SetTipText("Clickety!");
    return TRUE;
}

void CLinksDialog::HandleCloseCommand(UINT, int id, HWND)
{
    // The command id becomes the result of the modal call: 1 for IDOK, 2 for IDCANCEL, which
    // Escape also sends.
    EndDialog(hwnd, id);
}

LRESULT CLinksDialog::HandleGetDpiScaledSize(WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam carries the new DPI; lParam points to the SIZE that receives the
    // answer.
    return scaling.ScaledSize(hwnd, LOWORD(wParam), reinterpret_cast<SIZE*>(lParam));
}

LRESULT CLinksDialog::HandleDpiChanged(WPARAM wParam, LPARAM lParam)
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
