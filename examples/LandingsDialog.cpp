#include "LandingsDialog.h"

#include <trellwick/app/AppState.h>
#include <trellwick/framework/DialogColourMode.h>
#include <trellwick/framework/MessageMap.h>
#include <trellwick/framework/SystemColours.h>

using namespace trellwick;

namespace {

const char* const timetableAddress = "https://www.quillmere.example/ferry/timetable/";
const char* const landingNames[] = {"Amberlee", "Coldwater Quay", "Harrowby"};
const int landingCount = sizeof(landingNames) / sizeof(landingNames[0]);
const COLORREF lineColourShown = RGB(0x2E, 0x8B, 0x57);

}  // namespace

// The list takes the growth; what lies right of it or below it moves with it.
const LayoutEntry CLandingsDialog::layoutMap[] = {
    {IDC_PROMPT, LAYOUT_STRETCH_X},
    {IDC_LANDINGS, LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y},
    {IDC_SELECT_ALL, LAYOUT_SHIFT_X},
    {IDC_LINE_COLOUR, LAYOUT_SHIFT_X},
    {IDC_RATING_LABEL, LAYOUT_SHIFT_X},
    {IDC_RATING, LAYOUT_SHIFT_X},
    {IDC_TIMETABLE, LAYOUT_SHIFT_Y},
    {IDC_RETURN_TRIP, LAYOUT_SHIFT_Y},
    {IDOK, LAYOUT_SHIFT_X | LAYOUT_SHIFT_Y},
    {-1, 0},
};

// The button owns the image list it takes; the label copies its address.
CLandingsDialog::CLandingsDialog()
    : CDialogObject(templateId), handled(TRUE), selectAll(BBO_FIT_TO_IMAGE, NULL), timetable(0), starsHeard(0)
{
}

BOOL CLandingsDialog::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_INITDIALOG && RunHandler(this, result, [&] { return HandleInitDialog(); }))
        return TRUE;
    if (IsCommand(msg, wParam, IDC_SELECT_ALL) &&
        RunCommandHandler(this, result, &CLandingsDialog::HandleSelectAll, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDC_RATING) &&
        RunCommandHandler(this, result, &CLandingsDialog::HandleRating, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDOK) && RunCommandHandler(this, result, &CLandingsDialog::HandleOk, wParam, lParam))
        return TRUE;
    if (IsCommand(msg, wParam, IDCANCEL) &&
        RunCommandHandler(this, result, &CLandingsDialog::HandleCancel, wParam, lParam))
        return TRUE;
    // Dark when the user's app mode is (see WinMain): the dialog's ground,
    // its texts and buttons; the kit's controls follow by themselves.
    if (AnswerColourMode(msg, wParam, lParam, result))
        return TRUE;
    if (IsColourChange(msg, wParam, lParam)) {
        ForwardColourChange(hwnd, msg, wParam, lParam);
        ApplyColourMode(hwnd);
    }
    if (CLayoutResizer<CLandingsDialog>::RouteMessage(hwnd, msg, wParam, lParam, result, 0))
        return TRUE;
    return FALSE;
}

bool CLandingsDialog::FilterMessage(MSG* msg)
{
    return IsDialogMessageW(hwnd, msg) != FALSE;
}

BOOL CLandingsDialog::HandleInitDialog()
{
    CMessagePump* pump = appState.FindPump(GetCurrentThreadId());
    if (pump)
        pump->AddFilter(this);

    if (landings.AttachBySubclass(GetDlgItem(hwnd, IDC_LANDINGS))) {
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH;
        column.cx = 100;
        landings.InsertListColumn(0, column);
        for (int i = 0; i < landingCount; ++i)
            landings.InsertListItem(i, landingNames[i]);
        SendMessageA(landings.hwnd, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    }

    // Four 32-pixel pictures side by side: normal, pushed, focused, disabled.
    HIMAGELIST pictures = ImageList_LoadImageA(appState.resourceInstance, MAKEINTRESOURCEA(IDB_SELECT_ALL), 32, 1,
                                               CLR_NONE, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    selectAll.AttachBySubclass(GetDlgItem(hwnd, IDC_SELECT_ALL));
    selectAll.TakeImageList(pictures);
    selectAll.SetImageIndexes(0, 1, 2, 3);
    selectAll.AssignToolTipText("Select every landing");

    lineColour.SetColor(lineColourShown);
    lineColour.AttachBySubclass(GetDlgItem(hwnd, IDC_LINE_COLOUR));

    // The target first: set-up then gives the tooltip the address, and keeps
    // the static's text as the label.
    timetable.SetLinkTarget(timetableAddress);
    timetable.AttachBySubclass(GetDlgItem(hwnd, IDC_TIMETABLE));

    returnTrip.AttachBySubclass(GetDlgItem(hwnd, IDC_RETURN_TRIP));
    returnTrip.SetChecked(true);

    crossing.AttachBySubclass(GetDlgItem(hwnd, IDC_RATING));

    // Once the button has taken its picture's size: the layout keeps the
    // sizes it finds. The grip, and the template's size as the smallest.
    InitLayout(true, true, WS_CLIPCHILDREN);
    ApplyColourMode(hwnd);
    return TRUE;
}

// Selects every row and gives the list the focus: Space or a click on one
// box then checks them all, as the check list spreads a check to the selection.
void CLandingsDialog::HandleSelectAll(UINT, int, HWND)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    for (int i = 0; i < landingCount; ++i) {
        item.state = i == 0 ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED;
        SendMessageA(landings.hwnd, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(landings.hwnd), TRUE);
}

int CLandingsDialog::CountCheckedLandings() const
{
    int checked = 0;
    for (int i = 0; i < landingCount; ++i) {
        if (landings.GetItemCheck(i))
            ++checked;
    }
    return checked;
}

void CLandingsDialog::HandleRating(UINT notifyCode, int, HWND)
{
    if (notifyCode == CStarRating::RATING_CHANGED)
        starsHeard = crossing.Value();
}

// Ten, and one for each landing checked, and ten for each star of the crossing.
void CLandingsDialog::HandleOk(UINT, int, HWND)
{
    CloseAndQuit(10 + CountCheckedLandings() + 10 * starsHeard);
}

void CLandingsDialog::HandleCancel(UINT, int, HWND)
{
    CloseAndQuit(1);
}

void CLandingsDialog::CloseAndQuit(int code)
{
    DestroyWindow(hwnd);
    PostQuitMessage(code);
}
