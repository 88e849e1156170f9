#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

// Reads the tree and list controls of another process through their own
// messages: records that a message points to live in a block of the other
// process's memory. Both processes are of the same processor.
class CRemoteBlock {
public:
    CRemoteBlock(HANDLE process, SIZE_T size);
    ~CRemoteBlock();

    LPARAM Address() const { return reinterpret_cast<LPARAM>(address); }
    bool Write(const void* data, SIZE_T size, SIZE_T offset = 0);
    bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const;

private:
    CRemoteBlock(const CRemoteBlock&);
    CRemoteBlock& operator=(const CRemoteBlock&);

    HANDLE process;
    void* address;
};

struct RemoteTreeItem {
    std::string text;
    LPARAM data;
};

RemoteTreeItem ReadTreeItem(HANDLE process, HWND tree, HTREEITEM item);
// The first item with the text, searched depth first; null when none.
HTREEITEM FindTreeItem(HANDLE process, HWND tree, const char* text);
std::vector<HTREEITEM> ChildrenOf(HWND tree, HTREEITEM parent);  // TVI_ROOT for the roots
bool IsExpanded(HWND tree, HTREEITEM item);
// In screen coordinates; an empty rectangle when the item is not visible.
RECT TreeItemRect(HANDLE process, HWND tree, HTREEITEM item, bool textOnly);
// The screen point of the item's plus or minus button, found by hit tests along its row.
POINT TreeItemButton(HANDLE process, HWND tree, HTREEITEM item);

RECT ListItemRect(HANDLE process, HWND list, int index, int part);  // LVIR_..., screen coordinates
// The screen point of the item's check box, found by hit tests along its row.
POINT ListItemCheckBox(HANDLE process, HWND list, int index);
bool IsListItemChecked(HWND list, int index);
// LVM_SETITEMSTATE with the state bits of the mask.
bool SetListItemState(HANDLE process, HWND list, int index, UINT state, UINT mask);
bool IsListItemSelected(HWND list, int index);
