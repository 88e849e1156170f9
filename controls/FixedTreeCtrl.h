#pragma once
/// \file
/// The non-collapsing coloured tree.
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"
#include "../framework/CustomDrawHook.h"

namespace trellwick {

/// A tree view whose items expand but never collapse, drawn in text colours
/// chosen by their item data (1 green, 2 red, 3 blue, 4 grey), or all in the
/// user's text colour in high contrast. It answers the
/// notifications that its parent reflects back to it: without reflection it is
/// a plain tree. It owns nothing; the items are the tree view's.
class CFixedTreeCtrl : public CControlWindow, public CCustomDrawHook<CFixedTreeCtrl> {
public:
    /// An unbound tree.
    CFixedTreeCtrl();

    /// The tree's map: the reflected expanding, expanded and custom-draw
    /// notifications, and a default answer to every other reflected message.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    /// Inserts an item with the fields that mask names; the item, or null on failure.
    HTREEITEM InsertTreeItem(UINT mask, LPSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                             LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
    /// Changes the fields of an item that mask names; FALSE on failure.
    BOOL SetTreeItem(HTREEITEM item, UINT mask, LPSTR text, int image, int selectedImage, UINT state,
                     UINT stateMask, LPARAM data);

    BOOL handled;  ///< the handled flag of the map's entries

private:
    // The custom-draw mixin calls the drawing stages' handlers.
    friend class CCustomDrawHook<CFixedTreeCtrl>;

    // Refuses a collapse (and a toggle): nonzero for those.
    LRESULT HandleItemExpanding(NMTREEVIEWA* record);
    // Expands again an item that collapsed anyway.
    LRESULT HandleItemExpanded(NMTREEVIEWA* record);
    // Asks for the items' drawing stage.
    DWORD HandlePrePaint(int controlId, NMCUSTOMDRAW* record);
    // Gives an item the text colour of its data.
    DWORD HandleItemPrePaint(int controlId, NMCUSTOMDRAW* record);
};

}  // namespace trellwick
