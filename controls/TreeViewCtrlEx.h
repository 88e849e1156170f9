#pragma once
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"

class CTreeViewCtrlEx;

// One item of a CTreeViewCtrlEx with the tree that holds it: a value that owns
// nothing and does not follow the control's life. A failed insertion gives a
// null item.
struct CTreeNodeRef {
    HTREEITEM item;
    CTreeViewCtrlEx* tree;

    // imageIndex -1 inserts text only; any other index, 0 included, sets both images.
    CTreeNodeRef AddChild(LPSTR text, int imageIndex, HTREEITEM insertAfter) const;
    BOOL ExpandNode(UINT action) const;
    BOOL SetNodeData(LPARAM data) const;
};

// A tree view built through item wrappers; it adds no behaviour to the control.
class CTreeViewCtrlEx : public CControlWindow {
public:
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    CTreeNodeRef InsertNode(UINT mask, LPSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                            LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
    BOOL StoreItemData(HTREEITEM item, LPARAM data);
};
