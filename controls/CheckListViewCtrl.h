#pragma once
/// \file
/// The check list: a list view whose checks spread to the selection.
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"

namespace trellwick {

/// Extended styles of the check list, added to those the control has: grid
/// lines, check boxes, one-click activation, hot underline.
const DWORD CHECKLIST_EX_STYLES = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;

/// A report list view with a check box in front of every item, whose checks
/// follow the selection: checking or unchecking one selected item gives every
/// other selected item the same state. It owns nothing; the items are the list view's.
class CCheckListViewCtrl : public CControlWindow {
public:
    /// An unbound check list.
    CCheckListViewCtrl();

    /// Once after binding: gives the list view CHECKLIST_EX_STYLES.
    void PrepareWindow() override;

    /// The list's map: creation, clicks on a check box and Space.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

    /// Runs before the list view toggles the item: the other selected items
    /// take the state that the item is about to get.
    void SpreadCheckToSelection(int index);
    /// Gives every selected item but the one at index the check state given.
    void GiveCheckToSelection(int index, BOOL checked);
    /// Whether the item at index is selected.
    bool IsSelected(int index) const;
    /// Checks or unchecks one item; FALSE when the list view refuses.
    BOOL SetItemCheck(int index, BOOL checked);
    /// Whether the item at index is checked; FALSE for an item without a check box.
    BOOL GetItemCheck(int index) const;

    /// Inserts a column; its index, or -1 on failure.
    int InsertListColumn(int index, const LVCOLUMNA& column);
    /// The same in UTF-16, for a header text beyond the ANSI code page.
    int InsertListColumn(int index, const LVCOLUMNW& column);
    /// Inserts an item with the fields that mask names; its index, or -1 on failure.
    int InsertListItem(UINT mask, int index, LPSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    /// Inserts an item of text alone, unchecked; its index, or -1 on failure.
    int InsertListItem(int index, const char* text);

    BOOL handled;  ///< the handled flag of the map's entries

private:
    // A list view created after binding gets CHECKLIST_EX_STYLES too.
    LRESULT HandleCreate(WPARAM wParam, LPARAM lParam);
    // A click on a selected item's check box spreads the check (not with Ctrl
    // held), and so does a double click elsewhere on the item that toggled it.
    LRESULT HandleClick(UINT msg, WPARAM wParam, LPARAM lParam);
    // The list view's own double click on the item, and the spread of a
    // check it toggled; the list view's result.
    LRESULT DoubleClickItem(int index, WPARAM wParam, LPARAM lParam);
    // Space spreads the focused item's check (not with Ctrl held).
    LRESULT HandleKeyDown(WPARAM key);
};

}  // namespace trellwick
