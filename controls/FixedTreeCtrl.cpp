#include "controls/FixedTreeCtrl.h"

#include "framework/ColourMode.h"
#include "framework/MessageMap.h"
#include "framework/Reflection.h"
#include "framework/SystemColours.h"

namespace trellwick {

namespace {

// The null test on lParam comes before the cast, as the code is read through it. Codes of common
// controls are negative ints, hence the cast to UINT.
bool IsReflectedTreeNotify(UINT msg, LPARAM lParam, int code)
{
    return msg == WM_NOTIFY + REFLECT_BASE && lParam &&
           reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(code);
}

}  // namespace

CFixedTreeCtrl::CFixedTreeCtrl() : handled(TRUE)
{
}

BOOL CFixedTreeCtrl::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    NMTREEVIEWA* record = reinterpret_cast<NMTREEVIEWA*>(lParam);
    if (IsReflectedTreeNotify(msg, lParam, TVN_ITEMEXPANDINGA) &&
        RunHandler(this, result, [&] { return HandleItemExpanding(record); }))
        return TRUE;
    if (IsReflectedTreeNotify(msg, lParam, TVN_ITEMEXPANDEDA) &&
        RunHandler(this, result, [&] { return HandleItemExpanded(record); }))
        return TRUE;
    // Goes to the hook under map number 1, while this class answers only for map 0.
    if (CCustomDrawHook<CFixedTreeCtrl>::RouteMessage(hwnd, msg, wParam, lParam, result, 1))
        return TRUE;
    if (AnswerReflectedDefault(hwnd, msg, wParam, lParam, result))
        return TRUE;
    return FALSE;
}

// TVE_COLLAPSE is 1, TVE_EXPAND 2 and TVE_TOGGLE 3: an expand gives 2 & 1 = 0 and goes ahead, a
// toggle gives 3 & 1 = 1 and is refused.
LRESULT CFixedTreeCtrl::HandleItemExpanding(NMTREEVIEWA* record)
{
    // Nonzero refuses: a collapse, and a toggle, which includes one.
    return record->action & TVE_COLLAPSE;
}

LRESULT CFixedTreeCtrl::HandleItemExpanded(NMTREEVIEWA* record)
{
    // Every collapse was refused above; a tree that reports one anyway (Wine's
    // collapses on user input ignore the answer) is expanded again once it has
    // finished with this notification.
    if ((record->action & (TVE_COLLAPSE | TVE_EXPAND)) == TVE_COLLAPSE)
        PostMessageA(hwnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(record->itemNew.hItem));
    return 0;
}

DWORD CFixedTreeCtrl::HandlePrePaint(int, NMCUSTOMDRAW*)
{
    // In high contrast every item has the user's text colour.
    return IsHighContrastOn() ? CDRF_DODEFAULT : CDRF_NOTIFYITEMDRAW;
}

DWORD CFixedTreeCtrl::HandleItemPrePaint(int, NMCUSTOMDRAW* record)
{
    static const COLORREF colours[] = {0, 0x008000, 0x0000FF, 0xFF0000, 0xC4C4C4};
    const LPARAM data = record->lItemlParam;
    if (data >= 1 && data <= 4)
        reinterpret_cast<NMTVCUSTOMDRAW*>(record)->clrText = ModeTextColour(colours[data]);
    return CDRF_DODEFAULT;
}

HTREEITEM CFixedTreeCtrl::InsertTreeItem(UINT mask, LPSTR text, int image, int selectedImage, UINT state,
                                         UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM insertAfter)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = mask;
    insert.item.pszText = text;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageA(hwnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

BOOL CFixedTreeCtrl::SetTreeItem(HTREEITEM item, UINT mask, LPSTR text, int image, int selectedImage, UINT state,
                                 UINT stateMask, LPARAM data)
{
    TVITEMA record = {};
    record.hItem = item;
    record.mask = mask;
    record.pszText = text;
    record.iImage = image;
    record.iSelectedImage = selectedImage;
    record.state = state;
    record.stateMask = stateMask;
    record.lParam = data;
    return static_cast<BOOL>(SendMessageA(hwnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&record)));
}

}  // namespace trellwick
