#include "tests/support/readers/RemoteControls.h"

#include <stdio.h>

namespace {

// A message to another process's control, answered within ten seconds: a
// program that hangs fails the test that asks it, saying so, in place of
// holding the test until its time limit. 0 when no answer came.
LRESULT SendToOther(HWND control, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(control, msg, wParam, lParam, SMTO_NORMAL, 10000, &answer)) {
        fprintf(stderr, "gave up after 10000 ms waiting for the control %p to answer message 0x%04X\n",
                static_cast<void*>(control), msg);
        return 0;
    }
    return static_cast<LRESULT>(answer);
}

}  // namespace

CRemoteBlock::CRemoteBlock(HANDLE process, SIZE_T size)
    : process(process), address(VirtualAllocEx(process, NULL, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
{
}

CRemoteBlock::~CRemoteBlock()
{
    if (address)
        VirtualFreeEx(process, address, 0, MEM_RELEASE);
}

bool CRemoteBlock::Write(const void* data, SIZE_T size, SIZE_T offset)
{
    return address && WriteProcessMemory(process, static_cast<char*>(address) + offset, data, size, NULL);
}

bool CRemoteBlock::Read(void* data, SIZE_T size, SIZE_T offset) const
{
    return address && ReadProcessMemory(process, static_cast<char*>(address) + offset, data, size, NULL);
}

RemoteTreeItem ReadTreeItem(HANDLE process, HWND tree, HTREEITEM item)
{
    const SIZE_T textOffset = 256;
    CRemoteBlock block(process, 512);
    TVITEMA record = {};
    record.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = reinterpret_cast<LPSTR>(block.Address() + textOffset);
    record.cchTextMax = 128;
    RemoteTreeItem result = {"", 0};
    if (!block.Write(&record, sizeof(record)) || !SendToOther(tree, TVM_GETITEMA, 0, block.Address()))
        return result;
    char text[128] = "";
    block.Read(&record, sizeof(record));
    block.Read(text, sizeof(text) - 1, textOffset);
    result.text = text;
    result.data = record.lParam;
    return result;
}

std::vector<HTREEITEM> ChildrenOf(HWND tree, HTREEITEM parent)
{
    std::vector<HTREEITEM> children;
    HTREEITEM child = reinterpret_cast<HTREEITEM>(
        parent == TVI_ROOT ? SendToOther(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)
                           : SendToOther(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
    for (; child; child = reinterpret_cast<HTREEITEM>(
                      SendToOther(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
        children.push_back(child);
    return children;
}

namespace {

HTREEITEM FindBelow(HANDLE process, HWND tree, HTREEITEM parent, const char* text)
{
    for (HTREEITEM child : ChildrenOf(tree, parent)) {
        if (ReadTreeItem(process, tree, child).text == text)
            return child;
        if (HTREEITEM found = FindBelow(process, tree, child, text))
            return found;
    }
    return NULL;
}

}  // namespace

HTREEITEM FindTreeItem(HANDLE process, HWND tree, const char* text)
{
    return FindBelow(process, tree, TVI_ROOT, text);
}

bool IsExpanded(HWND tree, HTREEITEM item)
{
    return (SendToOther(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

RECT TreeItemRect(HANDLE process, HWND tree, HTREEITEM item, bool textOnly)
{
    RECT rect = {};
    CRemoteBlock block(process, sizeof(RECT));
    if (!block.Write(&item, sizeof(item)) || !SendToOther(tree, TVM_GETITEMRECT, textOnly, block.Address()))
        return rect;
    block.Read(&rect, sizeof(rect));
    MapWindowPoints(tree, NULL, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT TreeItemButton(HANDLE process, HWND tree, HTREEITEM item)
{
    RECT text = TreeItemRect(process, tree, item, true);
    POINT point = {-1, -1};
    CRemoteBlock block(process, sizeof(TVHITTESTINFO));
    for (int x = text.left - 1; x > text.left - 60; --x) {
        TVHITTESTINFO hit = {};
        hit.pt.x = x;
        hit.pt.y = (text.top + text.bottom) / 2;
        ScreenToClient(tree, &hit.pt);
        block.Write(&hit, sizeof(hit));
        SendToOther(tree, TVM_HITTEST, 0, block.Address());
        block.Read(&hit, sizeof(hit));
        if ((hit.flags & TVHT_ONITEMBUTTON) && hit.hItem == item) {
            point.x = x - 1;  // a little into the button, away from its edge
            point.y = (text.top + text.bottom) / 2;
            return point;
        }
    }
    return point;
}

RECT ListItemRect(HANDLE process, HWND list, int index, int part)
{
    RECT rect = {};
    rect.left = part;
    CRemoteBlock block(process, sizeof(RECT));
    if (!block.Write(&rect, sizeof(rect)) || !SendToOther(list, LVM_GETITEMRECT, index, block.Address()))
        return RECT();
    block.Read(&rect, sizeof(rect));
    MapWindowPoints(list, NULL, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT ListItemCheckBox(HANDLE process, HWND list, int index)
{
    // The middle of the box: Wine may take a press a pixel from where it was made.
    RECT bounds = ListItemRect(process, list, index, LVIR_BOUNDS);
    const int y = (bounds.top + bounds.bottom) / 2;
    CRemoteBlock block(process, sizeof(LVHITTESTINFO));
    int first = -1, last = -1;
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit = {};
        hit.pt.x = x;
        hit.pt.y = y;
        ScreenToClient(list, &hit.pt);
        block.Write(&hit, sizeof(hit));
        SendToOther(list, LVM_HITTEST, 0, block.Address());
        block.Read(&hit, sizeof(hit));
        if (hit.flags == LVHT_ONITEMSTATEICON && hit.iItem == index) {
            if (first == -1)
                first = x;
            last = x;
        }
    }
    POINT point = {-1, -1};
    if (first != -1) {
        point.x = (first + last) / 2;
        point.y = y;
    }
    return point;
}

bool IsListItemChecked(HWND list, int index)
{
    return (SendToOther(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

bool SetListItemState(HANDLE process, HWND list, int index, UINT state, UINT mask)
{
    LVITEMA item = {};
    item.state = state;
    item.stateMask = mask;
    CRemoteBlock block(process, sizeof(item));
    return block.Write(&item, sizeof(item)) && SendToOther(list, LVM_SETITEMSTATE, index, block.Address()) != FALSE;
}

bool IsListItemSelected(HWND list, int index)
{
    return (SendToOther(list, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}
