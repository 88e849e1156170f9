#include "controls/CheckListViewCtrl.h"

#include "framework/DialogColourMode.h"
#include "framework/MessageMap.h"

namespace trellwick {

namespace {

const UINT STATE_UNCHECKED = 0x1000;
const UINT STATE_CHECKED = 0x2000;

bool IsControlDown()
{
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

CCheckListViewCtrl::CCheckListViewCtrl() : handled(TRUE)
{
}

void CCheckListViewCtrl::PrepareWindow()
{
    SendMessageA(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, CHECKLIST_EX_STYLES, CHECKLIST_EX_STYLES);
}

BOOL CCheckListViewCtrl::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_CREATE && RunHandler(this, result, [&] { return HandleCreate(wParam, lParam); }))
        return TRUE;
    if (PaintCheckBoxesColourMode(hwnd, prevProc, msg, wParam, lParam, result))
        return TRUE;
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) &&
        RunHandler(this, result, [&] { return HandleClick(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_KEYDOWN && RunHandler(this, result, [&] { return HandleKeyDown(wParam); }))
        return TRUE;
    if (AnswerHeaderColourMode(msg, lParam, result))
        return TRUE;
    return FALSE;
}

LRESULT CCheckListViewCtrl::HandleCreate(WPARAM wParam, LPARAM lParam)
{
    // The list view creates itself first.
    LRESULT result = CallPrevious(hwnd, WM_CREATE, wParam, lParam);
    SendMessageA(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, CHECKLIST_EX_STYLES, CHECKLIST_EX_STYLES);
    return result;
}

LRESULT CCheckListViewCtrl::HandleClick(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LVHITTESTINFO hit = {};
    hit.pt = PointOf(lParam);
    LRESULT index = SendMessageA(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // A bit test: the platform may report further bits beside the state icon's.
    if (index != -1 && (hit.flags & LVHT_ONITEMSTATEICON) && !IsControlDown())
        SpreadCheckToSelection(hit.iItem);
    else if (index != -1 && msg == WM_LBUTTONDBLCLK && (hit.flags & LVHT_ONITEM))
        return DoubleClickItem(hit.iItem, wParam, lParam);
    handled = FALSE;  // the list view then toggles the clicked box and selects as usual
    return 0;
}

LRESULT CCheckListViewCtrl::DoubleClickItem(int index, WPARAM wParam, LPARAM lParam)
{
    // Windows' list view toggles the box on a double click of the item's
    // label or icon too. Whether it will cannot be known beforehand, so the
    // list view runs first and a box it toggled spreads afterwards, by the
    // same rules for Ctrl and the selection as a click on the box.
    const bool spreads = IsSelected(index) && !IsControlDown();
    const UINT before = static_cast<UINT>(SendMessageA(hwnd, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
    const LRESULT result = CallPrevious(hwnd, WM_LBUTTONDBLCLK, wParam, lParam);
    const UINT after = static_cast<UINT>(SendMessageA(hwnd, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
    if (spreads && after != before && (after == STATE_CHECKED || after == STATE_UNCHECKED))
        GiveCheckToSelection(index, after == STATE_CHECKED);
    return result;
}

LRESULT CCheckListViewCtrl::HandleKeyDown(WPARAM key)
{
    if (key == VK_SPACE) {
        int index = static_cast<int>(SendMessageA(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        if (index != -1 && !IsControlDown())
            SpreadCheckToSelection(index);
    }
    handled = FALSE;  // the list view then toggles the focused item's box
    return 0;
}

bool CCheckListViewCtrl::IsSelected(int index) const
{
    LVITEMA item = {};
    item.mask = LVIF_STATE;
    item.iItem = index;
    item.stateMask = LVIS_SELECTED;
    SendMessageA(hwnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return (item.state & LVIS_SELECTED) != 0;
}

void CCheckListViewCtrl::SpreadCheckToSelection(int index)
{
    if (!IsSelected(index))
        return;
    UINT current = static_cast<UINT>(SendMessageA(hwnd, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
    // Unchecked now means checked once the list view has toggled it; any
    // other state image (checked, or none) becomes unchecked.
    GiveCheckToSelection(index, (current >> 12) == 1);
}

void CCheckListViewCtrl::GiveCheckToSelection(int index, BOOL newCheck)
{
    int j = -1;
    while ((j = static_cast<int>(SendMessageA(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(j), LVNI_SELECTED))) != -1) {
        if (j != index)
            SetItemCheck(j, newCheck);
    }
}

BOOL CCheckListViewCtrl::SetItemCheck(int index, BOOL checked)
{
    LVITEMA item = {};
    item.state = checked ? STATE_CHECKED : STATE_UNCHECKED;
    item.stateMask = LVIS_STATEIMAGEMASK;
    return static_cast<BOOL>(SendMessageA(hwnd, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item)));
}

BOOL CCheckListViewCtrl::GetItemCheck(int index) const
{
    const UINT state = static_cast<UINT>(SendMessageA(hwnd, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
    return state == STATE_CHECKED;
}

int CCheckListViewCtrl::InsertListColumn(int index, const LVCOLUMNA& column)
{
    return static_cast<int>(SendMessageA(hwnd, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
}

int CCheckListViewCtrl::InsertListColumn(int index, const LVCOLUMNW& column)
{
    return static_cast<int>(SendMessageW(hwnd, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column)));
}

int CCheckListViewCtrl::InsertListItem(UINT mask, int index, LPSTR text, UINT state, UINT stateMask, int image,
                                       LPARAM data)
{
    LVITEMA item = {};
    item.mask = mask;
    item.iItem = index;
    item.state = state;
    item.stateMask = stateMask;
    item.pszText = text;
    item.iImage = image;
    item.lParam = data;
    return static_cast<int>(SendMessageA(hwnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

int CCheckListViewCtrl::InsertListItem(int index, const char* text)
{
    // The list view copies the text and never writes it.
    return InsertListItem(LVIF_TEXT, index, const_cast<LPSTR>(text), 0, 0, 0, 0);
}

}  // namespace trellwick
