#pragma once
#include <windows.h>

#include "GrowArray.h"

// One row of a dialog's static layout map.
struct LayoutEntry {
    int id;       // control id, or -1 for a marker row
    DWORD flags;  // placement bits, or the marker kind
};

// One control as the engine stores it.
struct LayoutItem {
    int id;
    DWORD flags;
    RECT rect;  // window rectangle in the dialog's client coordinates at InitLayout
};

enum {
    LAYOUT_STRETCH_X = 0x0001,
    LAYOUT_STRETCH_Y = 0x0002,
    LAYOUT_SHIFT_X = 0x0004,
    LAYOUT_SHIFT_Y = 0x0008,
    LAYOUT_REDRAW = 0x0010,
    LAYOUT_GROUP_OPEN = 0x1000,
    LAYOUT_GROUP_CLOSE = 0x2000,
    LAYOUT_GRIP_ROW = 0x4000
};

const int GRIP_CONTROL_ID = 0xE801;

// The next group member's stored edge that keeps the gap to a member, with
// the axis it lies on: an edge alone cannot say which axis it belongs to.
enum LayoutNeighbourAxis { NEIGHBOUR_NONE, NEIGHBOUR_X, NEIGHBOUR_Y };

struct LayoutNeighbour {
    int edge;  // -1 with NEIGHBOUR_NONE
    LayoutNeighbourAxis axis;
};

const LayoutNeighbour NO_NEIGHBOUR_EDGE = {-1, NEIGHBOUR_NONE};

// The layout logic, apart from the dialog it serves: every operation that
// touches a window takes the dialog's handle, and InitLayout its map.
class CLayoutEngine {
public:
    CLayoutEngine();

    void InitLayout(HWND dialog, const LayoutEntry* map, bool withGrip, bool recordMinSize, DWORD addStyle);
    BOOL RouteMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    LRESULT HandleSize(HWND dialog, UINT sizeType, int cx, int cy);
    void HandleMinMaxInfo(MINMAXINFO* info);
    void ApplyLayout(HWND dialog, int cx, int cy);
    bool PlaceItem(HWND dialog, int cx, int cy, const RECT& groupRect, const LayoutItem& item, bool inGroup,
                   const LayoutNeighbour& neighbour);
    // The neighbour edge of a group member: the next member's stored left or
    // top edge when both stretch that way and the next one lies beyond it now.
    LayoutNeighbour FindNeighbour(HWND dialog, const LayoutItem& member, const LayoutItem& next) const;
    void ClearLayout();

    CGrowArray<LayoutItem> items;
    SIZE initialClient;
    SIZE minTrack;
    bool gripCreated;

private:
    void AppendControl(HWND dialog, const LayoutEntry& row, int openGroup);
    void CloseGroup(int& openGroup);
    int GroupSize(int first) const;
    void PlaceGroup(HWND dialog, int cx, int cy, int first, int count);
};

// The resize layout of a dialog object: THost derives from CWindowObject and
// from this class, and lists its controls in `static const LayoutEntry layoutMap[]`.
template <class THost>
class CLayoutResizer : public CLayoutEngine {
public:
    void InitLayout(bool withGrip, bool recordMinSize, DWORD addStyle)
    {
        CLayoutEngine::InitLayout(DialogWindow(), THost::layoutMap, withGrip, recordMinSize, addStyle);
    }

    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        return CLayoutEngine::RouteMessage(DialogWindow(), msg, wParam, lParam, result, mapId);
    }

    LRESULT HandleSize(UINT sizeType, int cx, int cy)
    {
        return CLayoutEngine::HandleSize(DialogWindow(), sizeType, cx, cy);
    }

    void ApplyLayout(int cx, int cy) { CLayoutEngine::ApplyLayout(DialogWindow(), cx, cy); }

    bool PlaceItem(int cx, int cy, const RECT& groupRect, const LayoutItem& item, bool inGroup,
                   const LayoutNeighbour& neighbour)
    {
        return CLayoutEngine::PlaceItem(DialogWindow(), cx, cy, groupRect, item, inGroup, neighbour);
    }

    LayoutNeighbour FindNeighbour(const LayoutItem& member, const LayoutItem& next) const
    {
        return CLayoutEngine::FindNeighbour(DialogWindow(), member, next);
    }

private:
    HWND DialogWindow() const { return static_cast<const THost*>(this)->hwnd; }
};
