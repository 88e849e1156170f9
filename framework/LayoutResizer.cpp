#include "framework/LayoutResizer.h"

#include "app/AppState.h"
#include "framework/Dpi.h"

namespace trellwick {

namespace {

const DWORD PLACEMENT_BITS = LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y | LAYOUT_SHIFT_X | LAYOUT_SHIFT_Y | LAYOUT_REDRAW;
const DWORD STRETCH_BITS = LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y;
const DWORD GROUP_COUNT_MASK = 0x00FF0000;
const int GROUP_COUNT_SHIFT = 16;
const int MAX_GROUP_MEMBERS = 255;
const DWORD GRIP_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN;
const DWORD GRIP_FLAGS = LAYOUT_GRIP_ROW | LAYOUT_REDRAW | LAYOUT_SHIFT_Y | LAYOUT_SHIFT_X;

// The window rectangle of a child in the dialog's client coordinates; false
// (and rect untouched) when the window cannot be read.
bool ReadClientRect(HWND dialog, HWND child, RECT& rect)
{
    RECT screen;
    if (!GetWindowRect(child, &screen))
        return false;
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&screen), 2);
    rect = screen;
    return true;
}

// One axis of an ungrouped item: the far edge follows the growth, and a
// shifted item takes its near edge along; a stretch alone keeps the near edge.
void PlaceAxisAlone(LONG& nearEdge, LONG& farEdge, LONG storedNear, LONG storedFar, int growth, bool shift)
{
    farEdge = storedFar + growth;
    if (shift)
        nearEdge = storedNear + growth;
}

// One axis of a group member: each edge keeps its relative place in the
// group's extent as it grows from extent to extent + growth.
void PlaceAxisInGroup(LONG& nearEdge, LONG& farEdge, LONG storedNear, LONG storedFar, LONG groupNear, LONG extent,
                      int growth, bool stretch, bool hasNeighbour, int neighbourEdge)
{
    nearEdge = groupNear + MulDiv(storedNear - groupNear, extent + growth, extent);
    if (!stretch)
        farEdge = nearEdge + (storedFar - storedNear);
    else if (hasNeighbour)
        farEdge = groupNear + MulDiv(neighbourEdge - groupNear, extent + growth, extent) + (storedFar - neighbourEdge);
    else
        farEdge = groupNear + MulDiv(storedFar - groupNear, extent + growth, extent);
}

// The grip's place in the bottom-right corner of a client area, at the size
// the DPI gives a size box.
RECT GripRect(const SIZE& client, UINT dpi)
{
    RECT rect = {client.cx - SystemMetricForDpi(SM_CXVSCROLL, dpi), client.cy - SystemMetricForDpi(SM_CYHSCROLL, dpi),
                 client.cx, client.cy};
    return rect;
}

LONG ScaleEdge(LONG edge, UINT fromDpi, UINT toDpi)
{
    return MulDiv(edge, static_cast<int>(toDpi), static_cast<int>(fromDpi));
}

void ScaleRect(RECT& rect, UINT fromDpi, UINT toDpi)
{
    rect.left = ScaleEdge(rect.left, fromDpi, toDpi);
    rect.top = ScaleEdge(rect.top, fromDpi, toDpi);
    rect.right = ScaleEdge(rect.right, fromDpi, toDpi);
    rect.bottom = ScaleEdge(rect.bottom, fromDpi, toDpi);
}

}  // namespace

CLayoutEngine::CLayoutEngine()
    : gripCreated(false), atStart(false), repaintHeld(false), placeWhole(false), layoutDpi(BASE_DPI),
      scaledDpi(BASE_DPI)
{
    initialClient.cx = 0;
    initialClient.cy = 0;
    minTrack.cx = -1;
    minTrack.cy = -1;
    recordedClient = initialClient;
    recordedMinTrack = minTrack;
}

void CLayoutEngine::InitLayout(HWND dialog, const LayoutEntry* map, bool withGrip, bool recordMinSize, DWORD addStyle)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
    if ((style & addStyle) != addStyle) {
        DWORD current = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
        if ((current | addStyle) != current)
            SetWindowLongA(dialog, GWL_STYLE, static_cast<LONG>(current | addStyle));
    }

    // Only a grip of our own goes; a template's child with the same id stays.
    HWND oldGrip = GetDlgItem(dialog, GRIP_CONTROL_ID);
    if (oldGrip && items.Count() > 0 && (items[0].flags & LAYOUT_GRIP_ROW))
        DestroyWindow(oldGrip);

    ClearLayout();
    initialClient.cx = 0;
    initialClient.cy = 0;
    minTrack.cx = -1;
    minTrack.cy = -1;
    gripCreated = false;
    atStart = true;
    placeWhole = false;

    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    initialClient.cx = client.right;
    initialClient.cy = client.bottom;
    layoutDpi = scaledDpi = WindowDpi(dialog);

    if (withGrip && !GetDlgItem(dialog, GRIP_CONTROL_ID)) {
        // The bottom-right-align style shrinks the control to the size box in
        // that corner of the rectangle given.
        HWND grip = CreateWindowExA(0, "SCROLLBAR", NULL, GRIP_STYLE, client.left, client.top,
                                    client.right - client.left, client.bottom - client.top, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(GRIP_CONTROL_ID)),
                                    appState.moduleInstance, NULL);
        if (grip) {
            gripCreated = true;
            // The size box takes the system's size; the window's DPI may differ.
            LayoutItem item = {GRIP_CONTROL_ID, GRIP_FLAGS, GripRect(initialClient, layoutDpi), {0, 0, 0, 0}};
            SetWindowPos(grip, NULL, item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                         item.rect.bottom - item.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
            items.Append(item);
        }
    }

    if (recordMinSize) {
        RECT bounds = {0, 0, 0, 0};
        if (style & WS_CHILD)
            GetClientRect(dialog, &bounds);
        else
            GetWindowRect(dialog, &bounds);
        minTrack.cx = bounds.right - bounds.left;
        minTrack.cy = bounds.bottom - bounds.top;
    }
    recordedClient = initialClient;
    recordedMinTrack = minTrack;

    int openGroup = -1;
    for (const LayoutEntry* row = map; !(row->id == -1 && row->flags == 0); ++row) {
        if (row->id != -1)
            AppendControl(dialog, *row, openGroup);
        else if (row->flags == LAYOUT_GROUP_OPEN) {
            CloseGroup(openGroup);  // groups do not nest: a new one ends the last
            openGroup = items.Count();
        } else if (row->flags == LAYOUT_GROUP_CLOSE)
            CloseGroup(openGroup);
    }
    CloseGroup(openGroup);  // a group still open ends with the map
}

void CLayoutEngine::AppendControl(HWND dialog, const LayoutEntry& row, int openGroup)
{
    // Only the placement bits are kept, so that no row can pose as a group
    // start or as the engine's grip.
    LayoutItem item = {row.id, row.flags & PLACEMENT_BITS, {0, 0, 0, 0}, {0, 0, 0, 0}};
    if (openGroup != -1 && items.Count() == openGroup)
        item.flags |= LAYOUT_GROUP_OPEN;
    // A missing control is still stored, with the mapping of a zeroed
    // rectangle; every pass skips it.
    RECT screen = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, row.id), &screen);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&screen), 2);
    item.rect = item.recorded = screen;
    items.Append(item);
}

void CLayoutEngine::CloseGroup(int& openGroup)
{
    if (openGroup == -1)
        return;
    int members = items.Count() - openGroup;
    // An empty group has no first member to carry the count; beyond 255
    // members the count field is full and the rest stay ungrouped.
    if (members > 0) {
        if (members > MAX_GROUP_MEMBERS)
            members = MAX_GROUP_MEMBERS;
        LayoutItem& first = items[openGroup];
        first.flags = (first.flags & ~GROUP_COUNT_MASK) | (static_cast<DWORD>(members) << GROUP_COUNT_SHIFT);
    }
    openGroup = -1;
}

BOOL CLayoutEngine::RouteMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    if (msg == WM_SIZE) {
        result = HandleSize(dialog, static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                            static_cast<short>(HIWORD(lParam)));
        return TRUE;
    }
    if (msg == WM_GETMINMAXINFO) {
        HandleMinMaxInfo(dialog, reinterpret_cast<MINMAXINFO*>(lParam));
        result = 0;
        return TRUE;
    }
    return FALSE;
}

LRESULT CLayoutEngine::HandleSize(HWND dialog, UINT sizeType, int cx, int cy)
{
    if (gripCreated) {
        HWND grip = GetDlgItem(dialog, GRIP_CONTROL_ID);
        if (sizeType == SIZE_MAXIMIZED) {
            ShowWindow(grip, SW_HIDE);
            ApplyLayout(dialog, cx, cy);
            return 0;
        }
        if (sizeType == SIZE_RESTORED)
            ShowWindow(grip, SW_SHOW);
    }
    // The first WM_SIZE at the recorded size (the one a dialog gets when it
    // is first shown) would move nothing, and its forced repaint would paint
    // the whole dialog before the first paint does.
    if (atStart && cx == initialClient.cx && cy == initialClient.cy)
        return 0;
    if (sizeType != SIZE_MINIMIZED)
        ApplyLayout(dialog, cx, cy);
    return 0;
}

void CLayoutEngine::HandleMinMaxInfo(HWND dialog, MINMAXINFO* info)
{
    if (!info || minTrack.cx == -1 || minTrack.cy == -1)
        return;
    // The frame measured at InitLayout, grown as the platform grows it at
    // the present DPI: a frame kept as it was would let the dialog shrink
    // below its contents at a higher DPI and hold it above the suggested size
    // at a lower one.
    const SIZE growth = FrameGrowthForDpi(dialog, layoutDpi, scaledDpi);
    info->ptMinTrackSize.x = minTrack.cx + growth.cx;
    info->ptMinTrackSize.y = minTrack.cy + growth.cy;
}

void CLayoutEngine::ApplyLayout(HWND dialog, int cx, int cy)
{
    atStart = false;
    // A top-level dialog is held at its minimum by WM_GETMINMAXINFO instead.
    if ((GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) && minTrack.cx != -1 && minTrack.cy != -1) {
        if (cx < minTrack.cx)
            cx = minTrack.cx;
        if (cy < minTrack.cy)
            cy = minTrack.cy;
    }

    // Each control moves without drawing (SWP_NOREDRAW) and the dialog is
    // repainted once at the end. Redraw is not turned off on the dialog: on a
    // top-level window that takes WS_VISIBLE away while the pass runs.
    RECT noGroup = {0, 0, 0, 0};
    int i = 0;
    while (i < items.Count()) {
        // A group of one has no proportions to keep: its member moves as it would alone.
        int members = GroupSize(i);
        if (members > 1) {
            PlaceGroup(dialog, cx, cy, i, members);
            i += members;
        } else {
            LayoutItem item = items[i];  // a copy: the block may move if a control's reaction rebuilds the layout
            PlaceItem(dialog, cx, cy, noGroup, item, false, NO_NEIGHBOUR_EDGE);
            ++i;
        }
    }
    placeWhole = false;

    if (!repaintHeld)
        RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The member count of a group starting at item first, kept within the array;
// 0 when the item starts no group or carries no count.
int CLayoutEngine::GroupSize(int first) const
{
    DWORD flags = items[first].flags;
    if (!(flags & LAYOUT_GROUP_OPEN))
        return 0;
    int members = static_cast<int>((flags & GROUP_COUNT_MASK) >> GROUP_COUNT_SHIFT);
    if (members > items.Count() - first)
        members = items.Count() - first;
    return members;
}

void CLayoutEngine::PlaceGroup(HWND dialog, int cx, int cy, int first, int count)
{
    RECT groupRect = items[first].rect;
    for (int j = 1; j < count; ++j) {
        const RECT& rect = items[first + j].rect;
        if (rect.left < groupRect.left)
            groupRect.left = rect.left;
        if (rect.top < groupRect.top)
            groupRect.top = rect.top;
        if (rect.right > groupRect.right)
            groupRect.right = rect.right;
        if (rect.bottom > groupRect.bottom)
            groupRect.bottom = rect.bottom;
    }

    for (int j = 0; j < count && first + j < items.Count(); ++j) {
        LayoutItem member = items[first + j];
        LayoutNeighbour neighbour = NO_NEIGHBOUR_EDGE;
        if (j < count - 1 && first + j + 1 < items.Count())
            neighbour = FindNeighbour(dialog, member, items[first + j + 1]);
        PlaceItem(dialog, cx, cy, groupRect, member, true, neighbour);
    }
}

LayoutNeighbour CLayoutEngine::FindNeighbour(HWND dialog, const LayoutItem& member, const LayoutItem& next) const
{
    LayoutNeighbour neighbour = NO_NEIGHBOUR_EDGE;
    RECT a, b;
    // Current positions, as the previous pass left them: the next member has
    // not been placed yet in this one.
    if (!(member.flags & STRETCH_BITS) || !(next.flags & STRETCH_BITS) ||
        !ReadClientRect(dialog, GetDlgItem(dialog, member.id), a) ||
        !ReadClientRect(dialog, GetDlgItem(dialog, next.id), b))
        return neighbour;
    if ((member.flags & LAYOUT_STRETCH_X) && (next.flags & LAYOUT_STRETCH_X)) {
        if (b.left >= a.right) {
            neighbour.edge = next.rect.left;
            neighbour.axis = NEIGHBOUR_X;
        }
    } else if ((member.flags & LAYOUT_STRETCH_Y) && (next.flags & LAYOUT_STRETCH_Y) && b.top >= a.bottom) {
        neighbour.edge = next.rect.top;
        neighbour.axis = NEIGHBOUR_Y;
    }
    return neighbour;
}

bool CLayoutEngine::PlaceItem(HWND dialog, int cx, int cy, const RECT& groupRect, const LayoutItem& item,
                              bool inGroup, const LayoutNeighbour& neighbour)
{
    // An edge the item's bits do not move stays where the control stands,
    // unless the controls stand where another DPI put them.
    HWND control = GetDlgItem(dialog, item.id);
    RECT r = item.rect;
    if (!control || (!placeWhole && !ReadClientRect(dialog, control, r)))
        return false;

    const RECT& e = item.rect;
    int dX = cx - initialClient.cx;
    int dY = cy - initialClient.cy;
    bool stretchX = (item.flags & LAYOUT_STRETCH_X) != 0;
    bool stretchY = (item.flags & LAYOUT_STRETCH_Y) != 0;
    bool shiftX = (item.flags & LAYOUT_SHIFT_X) != 0;
    bool shiftY = (item.flags & LAYOUT_SHIFT_Y) != 0;
    LONG groupWidth = groupRect.right - groupRect.left;
    LONG groupHeight = groupRect.bottom - groupRect.top;

    // A group with no extent on an axis has no proportions to keep there:
    // on that axis its members move as ungrouped items do.
    if (stretchX || shiftX) {
        if (inGroup && groupWidth != 0)
            PlaceAxisInGroup(r.left, r.right, e.left, e.right, groupRect.left, groupWidth, dX, stretchX,
                             neighbour.axis == NEIGHBOUR_X, neighbour.edge);
        else
            PlaceAxisAlone(r.left, r.right, e.left, e.right, dX, shiftX);
    }
    if (stretchY || shiftY) {
        if (inGroup && groupHeight != 0)
            PlaceAxisInGroup(r.top, r.bottom, e.top, e.bottom, groupRect.top, groupHeight, dY, stretchY,
                             neighbour.axis == NEIGHBOUR_Y, neighbour.edge);
        else
            PlaceAxisAlone(r.top, r.bottom, e.top, e.bottom, dY, shiftY);
    }

    if (item.flags & LAYOUT_REDRAW)
        InvalidateRect(control, NULL, TRUE);
    if (item.flags & PLACEMENT_BITS)
        SetWindowPos(control, NULL, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return true;
}

void CLayoutEngine::ScaleLayout(UINT dpi)
{
    if (dpi == 0)
        return;
    atStart = false;  // the controls stand where the old DPI put them
    placeWhole = true;
    scaledDpi = dpi;
    initialClient.cx = ScaleEdge(recordedClient.cx, layoutDpi, dpi);
    initialClient.cy = ScaleEdge(recordedClient.cy, layoutDpi, dpi);
    // The minimum is a window size: its client part scales here, and
    // HandleMinMaxInfo adds what the frame grows at this DPI.
    if (recordedMinTrack.cx != -1 && recordedMinTrack.cy != -1) {
        minTrack.cx = recordedMinTrack.cx - recordedClient.cx + initialClient.cx;
        minTrack.cy = recordedMinTrack.cy - recordedClient.cy + initialClient.cy;
    }
    for (int i = 0; i < items.Count(); ++i) {
        LayoutItem& item = items[i];
        if (item.flags & LAYOUT_GRIP_ROW) {
            item.rect = GripRect(initialClient, dpi);
        } else {
            item.rect = item.recorded;
            ScaleRect(item.rect, layoutDpi, dpi);
        }
    }
}

bool CLayoutEngine::Places(int id) const
{
    for (int i = 0; i < items.Count(); ++i) {
        if (items[i].id == id && (items[i].flags & PLACEMENT_BITS))
            return true;
    }
    return false;
}

void CLayoutEngine::ClearLayout()
{
    items.Clear();
}

}  // namespace trellwick
