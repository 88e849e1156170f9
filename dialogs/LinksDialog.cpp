#include "dialogs/LinksDialog.h"

#include "app/AppState.h"
#include "dialogs/LinkTarget.h"
#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/SystemColours.h"

using namespace trellwick;

const LayoutEntry CLinksDialog::layoutMap[] = {
    {IDOK, LAYOUT_SHIFT_X},
    {IDC_LINKS_TEXT, LAYOUT_STRETCH_X},
    {IDC_HOVER_LINK, LAYOUT_STRETCH_X},
    {IDC_UNDERLINED_LINK, LAYOUT_STRETCH_X},
    {IDC_BOLD_LINK, LAYOUT_STRETCH_X},
    {-1, 0},
};

CLinksDialog::CLinksDialog()
    : CDialogObject(templateId), handled(TRUE), link1008(0), link1009(0), link1010(0), templateIcon(NULL)
{
}

BOOL CLinksDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_INITDIALOG && RunHandler(this, result, [&] { return HandleInitDialog(wParam, lParam); }))
        return TRUE;
    if (AnswerColourMode(msg, wParam, lParam, result))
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
    if (IsColourChange(msg, wParam, lParam) &&
        RunHandler(this, result, [&] { return HandleColourChange(msg, wParam, lParam); }))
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
    KeepIconsUnmirrored();
    InitLayout(true, false, WS_CLIPCHILDREN);
    CenterOnParent(GetParent(hwnd));
    ExchangeData(false, -1);

    char target[LINK_TARGET_SIZE];
    const char* address = ReadLinkTarget(target);
    link1008.SetLinkTarget(address);
    link1009.SetLinkTarget(address);
    link1010.SetLinkTarget(address);
    char tip[64] = "";
    LoadStringA(appState.resourceInstance, IDS_HOVER_LINK_TIP, tip, sizeof(tip));
    link1008.SetTipText(tip);
    ApplyColourMode(hwnd);
    return TRUE;
}

void CLinksDialog::KeepIconsUnmirrored()
{
    // A control takes its mirrored dialog's layout, and a mirrored DC flips
    // the icon drawn into it: the icon's static keeps its place in the
    // mirrored dialog but draws left to right.
    HWND iconStatic = IconStatic();
    const LONG exStyle = iconStatic ? GetWindowLongA(iconStatic, GWL_EXSTYLE) : 0;
    if (exStyle & WS_EX_LAYOUTRTL)
        SetWindowLongA(iconStatic, GWL_EXSTYLE, exStyle & ~WS_EX_LAYOUTRTL);
}

void CLinksDialog::OnLastMessage(HWND)
{
    templateIcon = NULL;
    icon.Reset(NULL);
}

void CLinksDialog::HandleCloseCommand(UINT, int id, HWND)
{
    EndDialog(hwnd, id);
}

LRESULT CLinksDialog::HandleGetDpiScaledSize(WPARAM wParam, LPARAM lParam)
{
    return scaling.ScaledSize(hwnd, LOWORD(wParam), reinterpret_cast<SIZE*>(lParam));
}

LRESULT CLinksDialog::HandleDpiChanged(WPARAM wParam, LPARAM lParam)
{
    scaling.ApplyDpiChange(hwnd, wParam, reinterpret_cast<const RECT*>(lParam), this, this);
    return 0;
}

LRESULT CLinksDialog::HandleColourChange(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardColourChange(hwnd, msg, wParam, lParam);
    ApplyColourMode(hwnd);
    handled = FALSE;
    return 0;
}

void CLinksDialog::RescaleForDpi(UINT dpi)
{
    link1008.FollowFont();
    link1009.FollowFont();
    link1010.FollowFont();
    link1008.ScaleToolTipForDpi(dpi);
    link1009.ScaleToolTipForDpi(dpi);
    link1010.ScaleToolTipForDpi(dpi);
    ScaleIcon(dpi);
}

void CLinksDialog::ScaleIcon(UINT dpi)
{
    HWND iconStatic = IconStatic();
    if (!iconStatic)
        return;
    // The dialog manager's icon, at the system's size, serves at the DPI the
    // dialog started at; it is shared, and never destroyed here.
    HICON given = dpi == scaling.InitialDpi()
                      ? templateIcon
                      : LoadIconForSize(appState.resourceInstance, IDI_TRELLWICK, SystemMetricForDpi(SM_CXICON, dpi),
                                        SystemMetricForDpi(SM_CYICON, dpi));
    if (!given)
        return;
    HICON previous = reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(given), 0));
    if (!templateIcon)
        templateIcon = previous;
    // The static shows the new one now.
    icon.Reset(given == templateIcon ? NULL : given);
}

HWND CLinksDialog::IconStatic() const
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            char className[8] = "";
            GetClassNameA(child, className, sizeof(className));
            if (lstrcmpiA(className, "Static") == 0)
                return child;
        }
    }
    return NULL;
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
