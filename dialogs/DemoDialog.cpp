#include "dialogs/DemoDialog.h"

#include "dialogs/ProgramDialog.h"

#include "app/AppState.h"
#include "app/StartProfile.h"
#include "dialogs/LinkTarget.h"
#include "dialogs/LinksDialog.h"
#include "framework/ColourMode.h"
#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/SystemColours.h"

using namespace trellwick;

// The entry with id -1 ends the table and must stay last.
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

const UiMapEntry CDemoDialog::updateMap[] = {
    {IDC_BITMAP_BUTTON, UIKIND_CHILD_WINDOW},
    {UIMAP_END, 0},
};

namespace {

// The width of each of the bitmap button's four images at 96 DPI.
const int BITMAP_IMAGE_WIDTH = 81;
// The tree view's own indent at 96 DPI, which it does not scale everywhere.
const int TREE_INDENT = 19;

// The longest of the string table's texts in any language, in UTF-8.
const int TEXT_SIZE = 128;

// The two metrics pick the frame: SM_CXICON and SM_CYICON give the large icon, SM_CXSMICON and
// SM_CYSMICON the small one, both at the given DPI instead of the system's.
HICON LoadIconFrame(int widthMetric, int heightMetric, UINT dpi)
{
    return LoadIconForSize(appState.resourceInstance, IDI_TRELLWICK, SystemMetricForDpi(widthMetric, dpi),
                           SystemMetricForDpi(heightMetric, dpi));
}

}  // namespace

// The season starts at 3, inside the range 1 to 7 that ExchangeData checks, and set-up shows it in
// its control.
CDemoDialog::CDemoDialog()
    : CDialogObject(templateId), CUiStateTable(updateMap), handled(TRUE), pictureButton(IDB_PICTURE), link(0),
      season(3), bitmapButton(BBO_FIT_TO_IMAGE, NULL)
{
}

BOOL CDemoDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_INITDIALOG && RunHandler(this, result, [&] { return HandleInitDialog(wParam, lParam); }))
        return TRUE;
    if (AnswerColourMode(msg, wParam, lParam, result))
        return TRUE;
    if (IsCommand(msg, wParam, IDOK) && RunCommandHandler(this, result, &CDemoDialog::HandleOk, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDCANCEL) && RunCommandHandler(this, result, &CDemoDialog::HandleCancel, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDC_PICTURE_BUTTON) &&
        RunCommandHandler(this, result, &CDemoDialog::HandlePictureButton, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDC_MORE_LINKS) &&
        RunCommandHandler(this, result, &CDemoDialog::HandleMoreLinks, wParam, lParam))
        return TRUE;
    if (msg == WM_DPICHANGED && RunHandler(this, result, [&] { return HandleDpiChanging(wParam); }))
        return TRUE;
    if (RouteSharedEntries(hwnd, scaling, this, this, msg, wParam, lParam, result, handled))
        return TRUE;
    if (CCustomDrawHook<CDemoDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return TRUE;
    if (CLayoutResizer<CDemoDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return TRUE;
    if (RunHandler(this, result, [&] { return HandleChildNotify(msg, wParam, lParam); }))
        return TRUE;
    return FALSE;
}

LRESULT CDemoDialog::HandleChildNotify(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ReflectChildNotify(msg, wParam, lParam, handled);
}

void CDemoDialog::OnLastMessage(HWND)
{
    // WM_SETICON does not hand over ownership, so the dialog holds both icons until its window has
    // received its last message.
    bigIcon.Reset(NULL);
    smallIcon.Reset(NULL);
}

BOOL CDemoDialog::HandleInitDialog(WPARAM, LPARAM)
{
    MarkStartStep(START_TEMPLATE_MADE);
    scaling.InitDpi(hwnd);
    InitLayout(true, true, WS_CLIPCHILDREN);
    MarkStartStep(START_INIT_LAYOUT);
    CenterOnParent(NULL);
    SetIcons(scaling.Dpi());
    MarkStartStep(START_ICONS);

    CMessagePump* pump = appState.FindPump(GetCurrentThreadId());
    if (pump) {
        pump->AddFilter(this);
        pump->AddIdleTask(this);
    }
    if (hwnd) {
        UiWindow children = {hwnd, UIKIND_CHILD_WINDOW};
        AddWindow(children);
    }
    ExchangeData(false, -1);
    MarkStartStep(START_ATTACH_CONTROLS);
    FillFixedTree();
    MarkStartStep(START_FIXED_TREE);
    SetUpBitmapButton();
    MarkStartStep(START_BITMAP_BUTTON);
    char target[LINK_TARGET_SIZE];
    link.SetLinkTarget(ReadLinkTarget(target));
    FillCheckList();
    FillWrapperTree();
    if (scaling.Dpi() != BASE_DPI)
        ScaleTreeIndents(scaling.Dpi());
    ApplyColourMode(hwnd);
    MarkStartStep(START_LISTS_AND_TREES);
    return TRUE;
}

void CDemoDialog::SetIcons(UINT dpi)
{
    HICON big = LoadIconFrame(SM_CXICON, SM_CYICON, dpi);
    HICON small = LoadIconFrame(SM_CXSMICON, SM_CYSMICON, dpi);
    // The window shows the new ones now; one that did not load leaves the one shown.
    if (big) {
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        bigIcon.Reset(big);
    }
    if (small) {
        SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        smallIcon.Reset(small);
    }
}

void CDemoDialog::RescaleForDpi(UINT dpi)
{
    SetIcons(dpi);
    ScaleTreeIndents(dpi);
    SendMessageA(checkList.hwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
}

LRESULT CDemoDialog::HandleDpiChanging(WPARAM wParam)
{
    // Going to a smaller scale, the list narrows before its column fills it
    // again (RescaleForDpi): a column still as wide as before would show a
    // scroll bar on the way and hide it after, most of the change's cost
    // with a visual style.
    const UINT newDpi = LOWORD(wParam);
    if (newDpi != 0 && newDpi < scaling.Dpi())
        SendMessageA(checkList.hwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(0, 0));
    handled = FALSE;
    return 0;
}

void CDemoDialog::ScaleTreeIndents(UINT dpi)
{
    // The indent is worked out from the 96 DPI value each time, not from the current one, so
    // repeated changes add no rounding errors: 19 becomes 38 at 192 DPI.
    SendMessageA(fixedTree.hwnd, TVM_SETINDENT, ScaleToDpi(TREE_INDENT, dpi), 0);
    SendMessageA(wrapperTree.hwnd, TVM_SETINDENT, ScaleToDpi(TREE_INDENT, dpi), 0);
}

bool CDemoDialog::FilterMessage(MSG* msg)
{
    return IsDialogMessageW(hwnd, msg) != FALSE;
}

bool CDemoDialog::OnIdleTick()
{
    // Applies state changes left pending, such as the one HandlePictureButton asks for.
    RefreshChildWindows(false);
    return false;
}

void CDemoDialog::HandleOk(UINT, int, HWND)
{
    // A season value that is refused keeps the dialog open, so that the user can correct it.
    if (ExchangeData(true, -1))
        CloseAndQuit(1);
}

void CDemoDialog::HandleCancel(UINT, int, HWND)
{
    CloseAndQuit(2);
}

void CDemoDialog::HandlePictureButton(UINT, int, HWND)
{
    // The wanted state comes from the window, so a click while a change is
    // still pending asks for the same state again.
    SetEnabled(IDC_BITMAP_BUTTON, !IsWindowEnabled(GetDlgItem(hwnd, IDC_BITMAP_BUTTON)), false);
}

void CDemoDialog::HandleMoreLinks(UINT, int, HWND)
{
    // Owned by the main dialog, not the active window: when a screen reader
    // or another program pressed the button, no window of ours is active.
    // Its end code says nothing that the main dialog needs.
    CLinksDialog links;
    links.RunModal(hwnd, 0);
}

void CDemoDialog::SetUpBitmapButton()
{
    bitmapButton.AttachBySubclass(GetDlgItem(hwnd, IDC_BITMAP_BUTTON));
    wchar_t tip[TEXT_SIZE] = L"";  // whole in any code page
    LoadStringW(appState.resourceInstance, IDS_BITMAP_BUTTON_TIP, tip, TEXT_SIZE);
    bitmapButton.AssignToolTipTextW(tip);
    // At the button's DPI, and again at each change of it.
    bitmapButton.LoadImageStrip(appState.resourceInstance, IDB_BITMAP_BUTTON, BITMAP_IMAGE_WIDTH);
    bitmapButton.SetImageIndexes(0, 1, 2, 3);
}

void CDemoDialog::CloseAndQuit(int code)
{
    // The dialog is closed with DestroyWindow and not EndDialog, as it runs on the program's own
    // message loop. The quit message then ends that loop with the code: 1 from OK, 2 from Cancel.
    DestroyWindow(hwnd);
    PostQuitMessage(code);
}

// Control id -1 visits all the controls below, another id just that one. With save false the
// objects are attached and the season is shown; with save true the season is read back and
// checked. False means that the season was refused.
bool CDemoDialog::ExchangeData(bool save, int controlId)
{
    if (controlId == -1 || controlId == IDC_FIXED_TREE) {
        // The test for a window keeps a second load from subclassing the same control again. The
        // other attachments with this test follow the same rule.
        if (!save && !fixedTree.hwnd)
            fixedTree.AttachBySubclass(GetDlgItem(hwnd, IDC_FIXED_TREE));
    }
    if (controlId == -1 || controlId == IDC_PICTURE_BUTTON) {
        if (!save && !pictureButton.hwnd)
            pictureButton.AttachBySubclass(GetDlgItem(hwnd, IDC_PICTURE_BUTTON));
    }
    if (controlId == -1 || controlId == IDC_LINK)
        AttachLinkLabel(hwnd, IDC_LINK, link, save);
    if (controlId == -1 || controlId == IDC_CHECK_LIST) {
        if (!save && !checkList.hwnd)
            checkList.AttachBySubclass(GetDlgItem(hwnd, IDC_CHECK_LIST));
    }
    if (controlId == -1 || controlId == IDC_SEASON) {
        // With save true, 9 lies outside 1 to 7: the method returns false at once, and the
        // controls after this one are not visited.
        if (!ExchangeInt(IDC_SEASON, season, true, save, true, 1, 7))
            return false;
    }
    if (controlId == -1 || controlId == IDC_WRAPPER_TREE) {
        if (!save && !wrapperTree.hwnd)
            wrapperTree.AttachBySubclass(GetDlgItem(hwnd, IDC_WRAPPER_TREE));
    }
    return true;
}

void CDemoDialog::ReportInvalidValue(UINT controlId, bool, const ValidationFailure& failure)
{
    // In UTF-16 from the resource to the box: the ANSI code page of a system
    // that ignores the manifest's UTF-8 one has no Hebrew or Japanese.
    wchar_t format[TEXT_SIZE] = L"";
    wchar_t caption[TEXT_SIZE] = L"";
    LoadStringW(appState.resourceInstance, IDS_RANGE_WARNING, format, TEXT_SIZE);
    LoadStringW(appState.resourceInstance, IDS_WARNING_CAPTION, caption, TEXT_SIZE);
    // The format is the program's own, two numbers in a short text: within
    // the 1024 units that wsprintfW writes at most.
    wchar_t text[TEXT_SIZE + 32] = L"";
    wsprintfW(text, format, failure.minimum, failure.maximum);
    // A message box is a window of its own: it reads right to left only when told.
    UINT direction = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? MB_RTLREADING | MB_RIGHT : 0;
    // A box that cannot be made still warns, by its sound.
    if (!MessageBoxW(hwnd, text, caption, MB_ICONWARNING | direction))
        MessageBeep(MB_ICONWARNING);
    SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, controlId)), TRUE);
}

DWORD CDemoDialog::HandlePrePaint(int, NMCUSTOMDRAW* record)
{
    if (record->hdr.idFrom != IDC_CHECK_LIST) {
        handled = FALSE;
        return 0;
    }
    // In high contrast every row has the user's text colour.
    return IsHighContrastOn() ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
}

DWORD CDemoDialog::HandleItemPrePaint(int, NMCUSTOMDRAW* record)
{
    if (record->hdr.idFrom != IDC_CHECK_LIST) {
        handled = FALSE;
        return 0;
    }
    // By position, not by text or data.
    static const COLORREF rowColours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    if (record->dwItemSpec < sizeof(rowColours) / sizeof(rowColours[0]))
        reinterpret_cast<NMLVCUSTOMDRAW*>(record)->clrText = ModeTextColour(rowColours[record->dwItemSpec]);
    return CDRF_DODEFAULT;
}

void CDemoDialog::FillFixedTree()
{
    CFixedTreeCtrl& tree = fixedTree;
    HTREEITEM vannick = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Vannick"), 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Peliane"), 0, 0, 0, 0, 0, vannick, TVI_LAST);
    HTREEITEM dursk = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Dursk"), 0, 0, 0, 0, 0, vannick, TVI_LAST);
    tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Quillo"), 0, 0, 0, 0, 0, dursk, TVI_LAST);
    HTREEITEM sabrel = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Sabrel"), 0, 0, 0, 0, 0, dursk, TVI_LAST);
    // TVIF_PARAM limits the change to the item's data, here 1; the null text and the zeros are not
    // applied.
    tree.SetTreeItem(sabrel, TVIF_PARAM, NULL, 0, 0, 0, 0, 1);
    // Inserted at the root after Vannick, so it is the second top-level item.
    HTREEITEM gloamers = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Gloamers"), 0, 0, 0, 0, 0, TVI_ROOT, vannick);
    // From here each item is the child of the one before: Gloamers, Orvask, Vorlie, Corvane,
    // Zennore, Brakken.
    HTREEITEM orvask = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Orvask"), 0, 0, 0, 0, 0, gloamers, TVI_LAST);
    HTREEITEM vorlie = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Vorlie"), 0, 0, 0, 0, 0, orvask, TVI_LAST);
    HTREEITEM corvane = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Corvane"), 0, 0, 0, 0, 0, vorlie, TVI_LAST);
    HTREEITEM zennore = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Zennore"), 0, 0, 0, 0, 0, corvane, TVI_LAST);
    HTREEITEM brakken = tree.InsertTreeItem(TVIF_TEXT, const_cast<LPSTR>("Brakken"), 0, 0, 0, 0, 0, zennore, TVI_LAST);
    tree.SetTreeItem(corvane, TVIF_PARAM, NULL, 0, 0, 0, 0, 3);
    tree.SetTreeItem(brakken, TVIF_PARAM, NULL, 0, 0, 0, 0, 3);
    tree.SetTreeItem(orvask, TVIF_PARAM, NULL, 0, 0, 0, 0, 4);
    tree.SetTreeItem(vorlie, TVIF_PARAM, NULL, 0, 0, 0, 0, 4);
    tree.SetTreeItem(zennore, TVIF_PARAM, NULL, 0, 0, 0, 0, 2);
    // An item can be expanded only when it has children, so this comes after the insertions.
    // Gloamers and its descendants are not expanded.
    SendMessageA(tree.hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(vannick));
    SendMessageA(tree.hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(dursk));
}

void CDemoDialog::FillCheckList()
{
    // The list works out its scroll range and repaint areas once, not after
    // every insertion: half the fill's time, more in a mirrored dialog.
    SendMessageA(checkList.hwnd, WM_SETREDRAW, FALSE, 0);
    // The header in UTF-16 from the resource to the list, as the warning.
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = ScaleToDpi(100, scaling.Dpi());
    wchar_t header[TEXT_SIZE] = L"";
    LoadStringW(appState.resourceInstance, IDS_CHECK_LIST_COLUMN, header, TEXT_SIZE);
    column.pszText = header;
    column.iSubItem = 0;
    checkList.InsertListColumn(0, column);
    checkList.InsertListItem(LVIF_TEXT, 0, const_cast<LPSTR>("Fennimar"), 0, 0, 0, 0);
    checkList.InsertListItem(LVIF_TEXT, 1, const_cast<LPSTR>("Quillo"), 0, 0, 0, 0);
    checkList.InsertListItem(LVIF_TEXT, 2, const_cast<LPSTR>("Hollert"), 0, 0, 0, 0);
    SendMessageA(checkList.hwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    SendMessageA(checkList.hwnd, WM_SETREDRAW, TRUE, 0);
}

void CDemoDialog::FillWrapperTree()
{
    CTreeNodeRef first = wrapperTree.InsertNode(TVIF_TEXT, const_cast<LPSTR>("Quillo"), 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    // Index 0 is a real image index to AddChild, which leaves the images out only for -1.
    first.AddChild(const_cast<LPSTR>("Corvane"), 0, TVI_LAST);
    first.AddChild(const_cast<LPSTR>("Truvel"), 0, TVI_LAST);
    first.AddChild(const_cast<LPSTR>("Dovric"), 0, TVI_LAST);
    first.AddChild(const_cast<LPSTR>("Brakken"), 0, TVI_LAST);
    CTreeNodeRef second =
        wrapperTree.InsertNode(TVIF_TEXT, const_cast<LPSTR>("Fennimar"), 0, 0, 0, 0, 0, TVI_ROOT, first.item);
    // Each TVI_FIRST goes before the earlier ones, so the three children appear in reverse order:
    // Qel, Yolwen, Pellisant.
    second.AddChild(const_cast<LPSTR>("Pellisant"), 0, TVI_FIRST);
    CTreeNodeRef yolwen = second.AddChild(const_cast<LPSTR>("Yolwen"), 0, TVI_FIRST);
    second.AddChild(const_cast<LPSTR>("Qel"), 0, TVI_FIRST);
    // Expanded after its children are in, since an empty item has nothing to expand.
    second.ExpandNode(TVE_EXPAND);
    yolwen.SetNodeData(42);
}
