#pragma once
#include <windows.h>
#include <commctrl.h>

#include "../framework/ControlWindow.h"
#include "../framework/CustomDrawHook.h"

// A tree view whose items expand but never collapse, drawn in text colours
// chosen by their item data (1 green, 2 red, 3 blue, 4 grey). It answers the
// notifications that its parent reflects back to it.
class CFixedTreeCtrl : public CControlWindow, public CCustomDrawHook<CFixedTreeCtrl> {
public:
    CFixedTreeCtrl();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    LRESULT HandleItemExpanding(NMTREEVIEWA* record);
    LRESULT HandleItemExpanded(NMTREEVIEWA* record);
    DWORD HandlePrePaint(int controlId, NMCUSTOMDRAW* record);
    DWORD HandleItemPrePaint(int controlId, NMCUSTOMDRAW* record);

    HTREEITEM InsertTreeItem(UINT mask, LPSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                             LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
    BOOL SetTreeItem(HTREEITEM item, UINT mask, LPSTR text, int image, int selectedImage, UINT state,
                     UINT stateMask, LPARAM data);

    BOOL handled;
};
