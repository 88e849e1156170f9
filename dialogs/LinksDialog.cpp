#include "dialogs/LinksDialog.h"

#include "dialogs/ProgramDialog.h"

#include "app/AppState.h"
#include "dialogs/LinkTarget.h"
#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"

using namespace trellwick;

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
    if (RouteSharedEntries(hwnd, scaling, this, this, msg, wParam, lParam, result, handled))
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
    // Made on a screen of another scale than the system's, it has its icon from the first paint.
    ScaleIcon(scaling.Dpi());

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
    // The command id becomes the result of the modal call: 1 for IDOK, 2 for IDCANCEL, which
    // Escape also sends.
    EndDialog(hwnd, id);
}

void CLinksDialog::RescaleForDpi(UINT dpi)
{
    ScaleIcon(dpi);
}

void CLinksDialog::ScaleIcon(UINT dpi)
{
    // The dialog manager's icon, at the system DPI's size, serves there; it
    // is shared, and never destroyed here. Until it is replaced it is shown.
    const bool systemDpi = dpi == WindowDpi(NULL);
    if (systemDpi && !templateIcon)
        return;
    HWND iconStatic = IconStatic();
    if (!iconStatic)
        return;
    HICON given = systemDpi ? templateIcon
                            : LoadIconForSize(appState.resourceInstance, IDI_TRELLWICK,
                                              SystemMetricForDpi(SM_CXICON, dpi), SystemMetricForDpi(SM_CYICON, dpi));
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
