/*
 * Adds and changes tree items by sending messages to the tree's window. A node pairs an item
 * handle with a pointer to its tree, so it can add children, expand or store data by itself; the
 * tree object must outlive it.
 */
#include "controls/TreeViewCtrlEx.h"

namespace trellwick {

namespace {

HTREEITEM Insert(HWND tree, const TVINSERTSTRUCTA& insert)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace

BOOL CTreeViewCtrlEx::RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD)
{
    // Everything, reflected notifications included, goes to the tree's own procedure.
    return FALSE;
}

CTreeNodeRef CTreeViewCtrlEx::InsertNode(UINT mask, LPSTR text, int image, int selectedImage, UINT state,
                                         UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM insertAfter)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    // The control reads only the fields whose bits are in mask; the others are ignored.
    insert.item.mask = mask;
    insert.item.pszText = text;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = data;
    // When the insertion fails, the node still has its tree but a null item.
    CTreeNodeRef node = {Insert(hwnd, insert), this};
    return node;
}

BOOL CTreeViewCtrlEx::StoreItemData(HTREEITEM item, LPARAM data)
{
    TVITEMA record = {};
    record.mask = TVIF_PARAM;
    record.hItem = item;
    record.lParam = data;
    return static_cast<BOOL>(SendMessageA(hwnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&record)));
}

CTreeNodeRef CTreeNodeRef::AddChild(LPSTR text, int imageIndex, HTREEITEM insertAfter) const
{
    TVINSERTSTRUCTA insert = {};
    // A null item, as a failed insertion leaves, would put the child at the root.
    insert.hParent = item;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text;
    // With -1 the image bits stay out of the mask; an index such as 2 serves both states, so
    // selecting the node keeps its picture.
    if (imageIndex != -1) {
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = imageIndex;
        insert.item.iSelectedImage = imageIndex;
    }
    CTreeNodeRef child = {Insert(tree->hwnd, insert), tree};
    return child;
}

BOOL CTreeNodeRef::ExpandNode(UINT action) const
{
    return static_cast<BOOL>(SendMessageA(tree->hwnd, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeNodeRef::SetNodeData(LPARAM data) const
{
    return tree->StoreItemData(item, data);
}

}  // namespace trellwick
