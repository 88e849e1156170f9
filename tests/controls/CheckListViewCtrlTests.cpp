/*
 * Checks that toggling one selected item's box in a CCheckListViewCtrl carries the new state to
 * the other selected items, also when the list view toggles the box by itself. WindowsListView
 * sits between the object and the platform's list view and adds two behaviours: a double click
 * that toggles, and an extra hit-test flag. The test attaches the object above it, selects two of
 * three items and sends clicks. The steps build on one another, so their order matters.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "controls/CheckListViewCtrl.h"

using namespace trellwick;

namespace {

// Windows' list view where Wine's differs: a double click on an item's label
// or icon toggles its box too, and a hit test may report further bits beside
// the part hit (here LVHT_EX_ONCONTENTS). Between the check list and Wine's.
WNDPROC wineListView;
const UINT ON_CONTENTS = 0x04000000;

LRESULT CALLBACK WindowsListView(HWND list, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == LVM_HITTEST) {
        // The real hit test runs first and fills the structure. The extra bit is added only when
        // an item was hit, so a miss is returned as it came.
        const LRESULT index = CallWindowProcA(wineListView, list, msg, wParam, lParam);
        if (index != -1)
            reinterpret_cast<LVHITTESTINFO*>(lParam)->flags |= ON_CONTENTS;
        return index;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        LVHITTESTINFO hit = {};
        // The coordinates are signed 16-bit values, and the casts keep a negative one negative.
        hit.pt.x = static_cast<short>(LOWORD(lParam));
        hit.pt.y = static_cast<short>(HIWORD(lParam));
        // Asks the procedure below directly, so the flags come without the extra bit added above.
        if (CallWindowProcA(wineListView, list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != -1 &&
            (hit.flags & (LVHT_ONITEMLABEL | LVHT_ONITEMICON))) {
            // Sent to the window instead of the procedure below, so that the check list on top
            // sees the change as it would see any other.
            const UINT state = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, hit.iItem, LVIS_STATEIMAGEMASK));
            LVITEMA item = {};
            // The state image index is stored in bits 12 to 15: 0x1000 is image 1, the empty box,
            // and 0x2000 is image 2, the checked one.
            item.state = state == 0x2000 ? 0x1000 : 0x2000;
            item.stateMask = LVIS_STATEIMAGEMASK;
            SendMessageA(list, LVM_SETITEMSTATE, hit.iItem, reinterpret_cast<LPARAM>(&item));
        }
    }
    return CallWindowProcA(wineListView, list, msg, wParam, lParam);
}

}  // namespace

TEST(CheckListView, BoxesThatWindowsTogglesOnADoubleClickOrReportsWithMoreBitsSpreadToo)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(parent);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, parent,
                                NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(list);
    // Put in before the object attaches, so it ends up beneath the object, where a platform's own
    // list view would be.
    wineListView =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowsListView)));
    {
        // The inner block ends the object before the parent, and the list with it, is destroyed.
        CCheckListViewCtrl checks;
        ASSERT_TRUE(checks.AttachBySubclass(list));
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 200;
        column.pszText = const_cast<LPSTR>("Lanternfolk");
        checks.InsertListColumn(0, column);
        // Index 3 is past the end at every insertion, and the list view then appends, so the items
        // get the indexes 0, 1 and 2 in this order.
        for (const char* text : {"Fennimar", "Quillo", "Hollert"})
            checks.InsertListItem(LVIF_TEXT, 3, const_cast<LPSTR>(text), 0, 0, 0, 0);
        // Fennimar and Hollert selected, as a Shift or Ctrl click leaves them.
        LVITEMA select = {};
        select.state = select.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
        SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
        const auto checked = [&](int i) {
            return SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) == 0x2000;
        };
        const auto pointOf = [&](int i, int part) {
            RECT r = {};
            // LVM_GETITEMRECT reads the wanted part from left and then overwrites the structure
            // with the rectangle.
            r.left = part;
            SendMessageA(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
            return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        struct Step {
            const char* name;
            UINT msg;
            int item, part;
            // The boxes expected after the step, starting from what the step before left. Quillo
            // is not selected, so toggling it changes only itself. It therefore stays checked in
            // the last step, while Hollert's box takes Fennimar along and all three end up
            // checked.
            bool checks[3];
        } steps[] = {
            {"double click on Fennimar's label", WM_LBUTTONDBLCLK, 0, LVIR_LABEL, {true, false, true}},
            {"the same again", WM_LBUTTONDBLCLK, 0, LVIR_LABEL, {false, false, false}},
            {"double click on Quillo's label, not selected", WM_LBUTTONDBLCLK, 1, LVIR_LABEL, {false, true, false}},
            {"click on Hollert's box", WM_LBUTTONDOWN, 2, LVIR_ICON, {true, true, true}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            LPARAM at = pointOf(step.item, step.part);
            if (step.part == LVIR_ICON) {
                // The state icon lies left of the item's icon.
                RECT icon = {};
                icon.left = LVIR_ICON;
                SendMessageA(list, LVM_GETITEMRECT, step.item, reinterpret_cast<LPARAM>(&icon));
                at = MAKELPARAM(icon.left - 8, (icon.top + icon.bottom) / 2);
                LVHITTESTINFO hit = {};
                hit.pt.x = icon.left - 8;
                hit.pt.y = (icon.top + icon.bottom) / 2;
                SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
                // Makes sure the chosen point really is on the box, since a miss would otherwise
                // look like a fault in the check list. The flag is tested as a bit because the hit
                // test may set more of them.
                ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON) << "no state icon there";
            }
            SendMessageA(list, step.msg, 0, at);
            // A click is a press and a release, so the release is sent as well. The double click
            // is tested by its own message alone.
            if (step.msg == WM_LBUTTONDOWN)
                SendMessageA(list, WM_LBUTTONUP, 0, at);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(step.checks[i], checked(i)) << "item " << i;
        }
    }
    DestroyWindow(parent);
}
