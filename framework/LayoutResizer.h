#pragma once
/// \file
/// The resize layout engine: controls that stretch and shift with a dialog.
#include <windows.h>

#include "GrowArray.h"

namespace trellwick {

/// One row of a dialog's static layout map. The map ends with {-1, 0}; rows
/// {-1, LAYOUT_GROUP_OPEN} and {-1, LAYOUT_GROUP_CLOSE} bracket a group, whose
/// members keep their proportions within the group's extent.
struct LayoutEntry {
    int id;       ///< control id, or -1 for a marker row
    DWORD flags;  ///< placement bits, or the marker kind
};

/// One control as the engine stores it.
struct LayoutItem {
    int id;       ///< control id
    DWORD flags;  ///< placement bits, with the group start and member count
    RECT rect;    ///< window rectangle in the dialog's client coordinates at InitLayout, at the dialog's DPI
    RECT recorded;  ///< the same at the DPI of InitLayout, from which every other DPI's is scaled
};

/// Placement bits of a map row (any combination), and the marker kinds.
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

/// The id of the size grip that InitLayout makes.
const int GRIP_CONTROL_ID = 0xE801;

/// The axis of a LayoutNeighbour edge.
enum LayoutNeighbourAxis { NEIGHBOUR_NONE, NEIGHBOUR_X, NEIGHBOUR_Y };

/// The next group member's stored edge that keeps the gap to a member, with
/// the axis it lies on: an edge alone cannot say which axis it belongs to.
struct LayoutNeighbour {
    int edge;                  ///< -1 with NEIGHBOUR_NONE
    LayoutNeighbourAxis axis;  ///< the axis the edge lies on
};

/// No neighbour: the member's far edge keeps its proportion of the group.
const LayoutNeighbour NO_NEIGHBOUR_EDGE = {-1, NEIGHBOUR_NONE};

/// The layout logic, apart from the dialog it serves: every operation that
/// touches a window takes the dialog's handle, and InitLayout its map. The
/// engine owns its item list and the grip it made; the platform destroys the
/// grip with the dialog. Growth is measured from the client size at InitLayout.
class CLayoutEngine {
public:
    /// An engine with nothing recorded.
    CLayoutEngine();

    /// Stores every mapped control's rectangle as it is now, adds addStyle to the
    /// dialog, and with withGrip makes a size grip in the bottom-right corner;
    /// with recordMinSize the dialog's present size becomes its smallest. A second
    /// call starts over. A missing control is stored and skipped by every pass;
    /// a row that cannot be stored (no memory) is left out.
    void InitLayout(HWND dialog, const LayoutEntry* map, bool withGrip, bool recordMinSize, DWORD addStyle);
    /// Map id 0: WM_SIZE lays the controls out, WM_GETMINMAXINFO applies the
    /// smallest size. False for any other message.
    BOOL RouteMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    /// Lays out for a new client size, hiding the grip while maximized; 0.
    LRESULT HandleSize(HWND dialog, UINT sizeType, int cx, int cy);
    /// Puts the recorded smallest size into info, when there is one: at
    /// another DPI than InitLayout's, with what the frame grows there.
    void HandleMinMaxInfo(HWND dialog, MINMAXINFO* info);
    /// Moves every stored control for a client area of cx by cy, with one
    /// redraw (none while the repaint is held).
    void ApplyLayout(HWND dialog, int cx, int cy);
    /// Holds or lets go the passes' repaint, for a caller that changes more
    /// and repaints the dialog once itself (a change of DPI).
    void HoldRepaint(bool hold) { repaintHeld = hold; }
    /// Moves one control; false when it is missing or cannot be read.
    bool PlaceItem(HWND dialog, int cx, int cy, const RECT& groupRect, const LayoutItem& item, bool inGroup,
                   const LayoutNeighbour& neighbour);
    /// The neighbour edge of a group member: the next member's stored left or
    /// top edge when both stretch that way and the next one lies beyond it now.
    LayoutNeighbour FindNeighbour(HWND dialog, const LayoutItem& member, const LayoutItem& next) const;
    /// The stored rectangles, the start size and the minimum size at another
    /// DPI, for a dialog whose DPI changes, scaled from those of InitLayout so
    /// that no rounding adds up; the grip keeps the size box's size. The next
    /// pass places each control whole, every edge from its stored rectangle,
    /// where it would stand had the dialog started at this DPI.
    void ScaleLayout(UINT dpi);
    /// Whether a pass moves the control of this id (a control the map places
    /// in some way, or the grip), so that a caller moving the others leaves it.
    bool Places(int id) const;
    /// Forgets every stored control.
    void ClearLayout();

    CGrowArray<LayoutItem> items;  ///< the grip first (when made), then the map's controls
    SIZE initialClient;            ///< the client size at InitLayout, at the dialog's DPI
    SIZE minTrack;                 ///< the smallest window size, with the frame of InitLayout; -1 when none is recorded
    bool gripCreated;              ///< whether InitLayout made the grip
    bool atStart;                  ///< whether the controls still stand where InitLayout found them
    bool repaintHeld;              ///< whether a pass leaves its repaint to its caller
    bool placeWhole;               ///< whether the next pass places every edge from the stored rectangles
    UINT layoutDpi;                ///< the dialog's DPI at InitLayout
    UINT scaledDpi;                ///< the DPI that rect, initialClient and minTrack are at
    SIZE recordedClient;           ///< initialClient at layoutDpi
    SIZE recordedMinTrack;         ///< minTrack at layoutDpi

private:
    void AppendControl(HWND dialog, const LayoutEntry& row, int openGroup);
    void CloseGroup(int& openGroup);
    int GroupSize(int first) const;
    void PlaceGroup(HWND dialog, int cx, int cy, int first, int count);
};

/// The resize layout of a dialog object: THost derives from CWindowObject and
/// from this class, and lists its controls in `static const LayoutEntry layoutMap[]`.
/// Each operation is CLayoutEngine's on the host's window.
template <class THost>
class CLayoutResizer : public CLayoutEngine {
public:
    /// CLayoutEngine::InitLayout with THost::layoutMap.
    void InitLayout(bool withGrip, bool recordMinSize, DWORD addStyle)
    {
        CLayoutEngine::InitLayout(DialogWindow(), THost::layoutMap, withGrip, recordMinSize, addStyle);
    }

    /// CLayoutEngine::RouteMessage: a host's map hands it WM_SIZE and WM_GETMINMAXINFO.
    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        return CLayoutEngine::RouteMessage(DialogWindow(), msg, wParam, lParam, result, mapId);
    }

    /// CLayoutEngine::HandleSize on the host's own window.
    LRESULT HandleSize(UINT sizeType, int cx, int cy)
    {
        return CLayoutEngine::HandleSize(DialogWindow(), sizeType, cx, cy);
    }

    /// CLayoutEngine::ApplyLayout on the host's own window.
    void ApplyLayout(int cx, int cy) { CLayoutEngine::ApplyLayout(DialogWindow(), cx, cy); }

    /// CLayoutEngine::PlaceItem on the host's own window.
    bool PlaceItem(int cx, int cy, const RECT& groupRect, const LayoutItem& item, bool inGroup,
                   const LayoutNeighbour& neighbour)
    {
        return CLayoutEngine::PlaceItem(DialogWindow(), cx, cy, groupRect, item, inGroup, neighbour);
    }

    /// CLayoutEngine::FindNeighbour on the host's own window.
    LayoutNeighbour FindNeighbour(const LayoutItem& member, const LayoutItem& next) const
    {
        return CLayoutEngine::FindNeighbour(DialogWindow(), member, next);
    }

private:
    HWND DialogWindow() const { return static_cast<const THost*>(this)->hwnd; }
};

}  // namespace trellwick
