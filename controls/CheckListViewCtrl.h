#pragma once
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"

// Extended styles of the check list, written over every extended style the
// control had: grid lines, check boxes, one-click activation, hot underline.
const DWORD CHECKLIST_EX_STYLES = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;

// A report list view with a check box in front of every item, whose checks
// follow the selection: checking or unchecking one selected item gives every
// other selected item the same state.
class CCheckListViewCtrl : public CControlWindow {
public:
    bool AttachBySubclass(HWND control);

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    LRESULT HandleCreate(WPARAM wParam, LPARAM lParam);
    void HandleClick(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void HandleKeyDown(WPARAM wParam, BOOL& handled);

    // Runs before the list view toggles the item: the other selected items
    // take the state that the item is about to get.
    void SpreadCheckToSelection(int index);
    BOOL SetItemCheck(int index, BOOL checked);

    int InsertListColumn(int index, const LVCOLUMNA& column);
    int InsertListItem(UINT mask, int index, LPSTR text, UINT state, UINT stateMask, int image, LPARAM data);
};
