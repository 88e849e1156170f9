#pragma once
/// \file
/// The tree view built through item wrappers.
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"

namespace trellwick {

class CTreeViewCtrlEx;

/// One item of a CTreeViewCtrlEx with the tree that holds it: a value that owns
/// nothing and does not follow the control's life. A failed insertion gives a
/// null item.
struct CTreeNodeRef {
    HTREEITEM item;         ///< the item, or null after a failed insertion
    CTreeViewCtrlEx* tree;  ///< the tree that holds it

    /// Inserts a child item after insertAfter (TVI_FIRST, TVI_LAST or a sibling).
    /// imageIndex -1 inserts text only; any other index, 0 included, sets both images.
    CTreeNodeRef AddChild(LPSTR text, int imageIndex, HTREEITEM insertAfter) const;
    /// Expands, collapses or toggles the item (TVE_); FALSE on failure.
    BOOL ExpandNode(UINT action) const;
    /// Stores data as the item's lParam; FALSE on failure.
    BOOL SetNodeData(LPARAM data) const;
};

/// A tree view built through item wrappers; it adds no behaviour to the control.
class CTreeViewCtrlEx : public CControlWindow {
public:
    /// Handles nothing: every message, reflected ones included, goes to the tree.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    /// Inserts an item with the fields that mask names; its wrapper, with a null
    /// item on failure.
    CTreeNodeRef InsertNode(UINT mask, LPSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                            LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
    /// Stores data as an item's lParam; FALSE on failure.
    BOOL StoreItemData(HTREEITEM item, LPARAM data);
};

}  // namespace trellwick
