/*
 * Runs the layout engine on real dialogs and compares where the controls end up with rectangles
 * computed independently here. CLayoutDialog sets up a layout in WM_INITDIALOG and passes other
 * messages to the engine, while CLayoutCheck captures the controls right afterwards, resizes the
 * window and works out each expected rectangle through ExpectAxis, one axis at a time. Both sides
 * start from the captured places, so a check has to be built before anything moves. Further tests
 * send messages by hand or drive a bare CLayoutEngine with odd maps, reading its items directly.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "framework/DialogObject.h"
#include "framework/LayoutResizer.h"
#include "tests/support/fixtures/LayoutDialogs.h"

using namespace trellwick;

namespace {

const DWORD SX = LAYOUT_STRETCH_X;
const DWORD SY = LAYOUT_STRETCH_Y;
const DWORD HX = LAYOUT_SHIFT_X;
const DWORD HY = LAYOUT_SHIFT_Y;
const DWORD RD = LAYOUT_REDRAW;
// Rows with id -1 name no control. They open or close a group, and the one with flags 0 ends the
// map.
const LayoutEntry GROUP_OPEN = {-1, LAYOUT_GROUP_OPEN};
const LayoutEntry GROUP_CLOSE = {-1, LAYOUT_GROUP_CLOSE};
const LayoutEntry MAP_END = {-1, 0};

// A resizable test dialog whose WM_INITDIALOG sets up the layout as the
// program's dialogs do, with the grip and minimum chosen by the test.
template <int TemplateId>
class CLayoutDialog : public CDialogObject, public CLayoutResizer<CLayoutDialog<TemplateId> > {
public:
    // Names the base so that its RouteMessage can be called directly, both from the override below
    // and from a test that goes around the override.
    typedef CLayoutResizer<CLayoutDialog<TemplateId> > Layout;
    static const LayoutEntry layoutMap[];

    explicit CLayoutDialog(bool withGrip = true, bool recordMinSize = false)
        : CDialogObject(TemplateId), withGrip(withGrip), recordMinSize(recordMinSize)
    {
    }
    ~CLayoutDialog()
    {
        // The window is destroyed while this class's RouteMessage still exists; once the
        // destructor has returned, a virtual call would reach only the base's version.
        if (hwnd)
            DestroyWindow(hwnd);
        // The base depends on the template parameter, so ClearLayout is found only through this->.
        this->ClearLayout();
    }

    // Answers WM_INITDIALOG itself, because the controls exist by then and InitLayout can capture
    // their places. Other messages of map 0 go to the layout base, and other map ids are declined
    // before either sees them.
    BOOL RouteMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        if (msg == WM_INITDIALOG) {
            this->InitLayout(withGrip, recordMinSize, WS_CLIPCHILDREN);
            result = TRUE;
            return TRUE;
        }
        return Layout::RouteMessage(window, msg, wParam, lParam, result, mapId);
    }

    bool withGrip;
    bool recordMinSize;
};

// Members of a group are the rows between its markers, in this order, and the markers themselves
// are not stored. Group A thus becomes three items, the first of them carrying LAYOUT_GROUP_OPEN
// and the count 3. Changing a row here also means changing layoutPlacements and the expected items
// in the first test.
template <>
const LayoutEntry CLayoutDialog<IDD_LAYOUT>::layoutMap[] = {
    {310, SX},
    {311, HX},
    {312, SY},
    {313, HY},
    {314, SX | HX},
    {315, SX | SY | RD},
    GROUP_OPEN,  // A: stretched side by side, then a shifted member
    {320, SX},
    {321, SX},
    {322, HX},
    GROUP_CLOSE,
    GROUP_OPEN,  // B: stretched one above the other
    {325, SY},
    {326, SY},
    GROUP_CLOSE,
    GROUP_OPEN,  // C: a group of one
    {330, SX | SY},
    GROUP_CLOSE,
    GROUP_OPEN,  // D: both axes above a vertical stretch, then a shift
    {335, SX | SY},
    {336, SY},
    {337, HY},
    GROUP_CLOSE,
    GROUP_OPEN,  // E: both axes, one above the other
    {340, SX | SY},
    {341, SX | SY},
    GROUP_CLOSE,
    GROUP_OPEN,  // H: a shifted group of one
    {345, HX | HY},
    GROUP_CLOSE,
    MAP_END,
};

// The grip id is deliberately absent from this map: the template's own child with that id must not
// become an item.
template <>
const LayoutEntry CLayoutDialog<IDD_OWN_GRIP>::layoutMap[] = {{310, SX}, MAP_END};

template <>
const LayoutEntry CLayoutDialog<IDD_FLAT_GROUPS>::layoutMap[] = {
    GROUP_OPEN,  // F: no width
    {350, HX | HY},
    {351, SX | SY},
    GROUP_CLOSE,
    GROUP_OPEN,  // G: no height
    {355, SX | HY},
    {356, SX | HY},
    GROUP_CLOSE,
    MAP_END,
};

template <>
const LayoutEntry CLayoutDialog<IDD_CHILD>::layoutMap[] = {{310, SX}, {313, HY}, MAP_END};

// A dialog with no map of its own.

// Which stored edge of the next group member keeps the gap to this one.
enum Neighbour { NO_NEIGHBOUR, NEXT_LEFT, NEXT_TOP };

// How a control should follow the dialog: its flags, its group (0: none)
// and, worked out by hand from the template, its neighbour edge.
struct Placement {
    int id;
    DWORD flags;
    int group;
    // The edge is read from the following row of the placement table, so a row with NEXT_LEFT or
    // NEXT_TOP must stand directly before its neighbour.
    Neighbour neighbour;
};

// Dispatches what is already queued and returns when the queue is empty; it does not wait for
// messages still to come.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Rectangles are compared as text so that a failure prints all four edges at once.
std::string Text(const RECT& r)
{
    // Four 32-bit values take at most 11 characters each, so with punctuation and the terminator
    // 50 bytes are needed.
    char text[64];
    sprintf(text, "(%ld,%ld,%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// A client rectangle starts at (0,0), so its right and bottom are the width and height. If the
// call fails, the size is 0 by 0.
SIZE ClientSize(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetClientRect(window, &r);
    SIZE size = {r.right, r.bottom};
    return size;
}

// a * b / c rounded to the nearest integer, halves away from zero; c > 0.
LONG RoundedMulDiv(LONG a, LONG b, LONG c)
{
    // The product is formed in 64 bits so that it cannot overflow. Division truncates toward zero
    // and the remainder takes the product's sign, so the last step moves away from zero: 5 * 3 / 2
    // gives 7 remainder 1 and becomes 8, and -5 * 3 / 2 becomes -8.
    long long product = static_cast<long long>(a) * b;
    long long quotient = product / c;
    long long remainder = product % c;
    if (2 * (remainder < 0 ? -remainder : remainder) >= c)
        quotient += product < 0 ? -1 : 1;
    return static_cast<LONG>(quotient);
}

// Member pointers let ExpectAxis hold one set of formulas for both axes, so x and y cannot drift
// apart.
struct AxisBits {
    DWORD stretch;
    DWORD shift;
    LONG RECT::*nearEdge;
    LONG RECT::*farEdge;
};

const AxisBits X_AXIS = {SX, HX, &RECT::left, &RECT::right};
const AxisBits Y_AXIS = {SY, HY, &RECT::top, &RECT::bottom};

// One axis of the expected rectangle. A group with no extent on the axis
// counts as no group there; neighbour is the next member's stored edge or null.
void ExpectAxis(const AxisBits& axis, DWORD flags, const RECT& stored, const RECT* group, const LONG* neighbour,
                int growth, RECT& r)
{
    bool stretch = (flags & axis.stretch) != 0;
    bool shift = (flags & axis.shift) != 0;
    // Without a flag on this axis the edges stay as they were before the pass, not as they were
    // captured.
    if (!stretch && !shift)
        return;
    LONG nearEdge = stored.*axis.nearEdge;
    LONG farEdge = stored.*axis.farEdge;
    LONG origin = group ? group->*axis.nearEdge : 0;
    // An extent of 0 stands both for no group and for a group that is flat on this axis. It could
    // not serve as the divisor below, so both cases take the ungrouped path.
    LONG extent = group ? group->*axis.farEdge - origin : 0;
    if (extent == 0) {
        // The far edge moves with the captured value for a stretch and a shift alike. Only a shift
        // also sets the near edge, so a stretch keeps the near edge the control has now, and
        // stretch with shift comes out as a shift.
        r.*axis.farEdge = farEdge + growth;
        if (shift)
            r.*axis.nearEdge = nearEdge + growth;
        return;
    }
    // Positions in a group scale from the group's near edge. For a group from 10 to 110 that grows
    // by 50, a stored near edge of 60 becomes 10 + 50 * 150 / 100 = 85.
    r.*axis.nearEdge = origin + RoundedMulDiv(nearEdge - origin, extent + growth, extent);
    // A member that only shifts keeps its captured size. A stretched one with a neighbour ends
    // where the neighbour's scaled edge is, less the captured gap. In the group from 10 to 110
    // grown by 50, a member ending at 56 before a neighbour at 60 ends at 85 + (56 - 60) = 81.
    // Scaled by itself it would end at 79, and the gap would widen from 4 to 6.
    if (!stretch)
        r.*axis.farEdge = r.*axis.nearEdge + (farEdge - nearEdge);
    else if (neighbour)
        r.*axis.farEdge = origin + RoundedMulDiv(*neighbour - origin, extent + growth, extent) + (farEdge - *neighbour);
    else
        r.*axis.farEdge = origin + RoundedMulDiv(farEdge - origin, extent + growth, extent);
}

// Captures a dialog's controls as the engine saw them, and checks every one
// of them after a resize against the placement formulas.
class CLayoutCheck {
public:
    // Build this after the layout is set up and before any resize or move: the places and client
    // size read here are the baseline for all later expectations, and must equal what the engine
    // captured.
    CLayoutCheck(HWND dialog, const Placement* placements, int count)
        : dialog(dialog), placements(placements, placements + count), startClient(ClientSize(dialog))
    {
        for (int i = 0; i < count; ++i)
            stored.push_back(ChildRect(dialog, placements[i].id));
    }

    // Resizes the dialog's client area by (dX, dY) from its start and checks
    // every control against the rectangle it had before the pass.
    void ResizeAndCheck(int dX, int dY)
    {
        // Taken before the resize, because an axis without flags, and the near edge of an
        // ungrouped stretch, keep their current value rather than the captured one.
        std::vector<RECT> before;
        for (size_t i = 0; i < placements.size(); ++i)
            before.push_back(ChildRect(dialog, placements[i].id));
        SIZE window = WindowSize(dialog);
        SIZE client = ClientSize(dialog);
        // Growth counts from the start size, not from the last call. With a start width of 300, a
        // current one of 420 and dX 37, the window width changes by 300 + 37 - 420 = -83. The
        // frame is assumed to keep its thickness.
        SetWindowSize(dialog, window.cx + startClient.cx + dX - client.cx, window.cy + startClient.cy + dY - client.cy);
        client = ClientSize(dialog);
        // If the window did not take the requested size, the expected rectangles would rest on the
        // wrong growth, so the check stops here. A fatal assertion leaves only this function; the
        // calling test goes on.
        ASSERT_EQ(startClient.cx + dX, client.cx);
        ASSERT_EQ(startClient.cy + dY, client.cy);
        for (size_t i = 0; i < placements.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "control " << placements[i].id << ", growth " << dX << "," << dY);
            EXPECT_EQ(Text(Expected(i, before[i], dX, dY)), Text(ChildRect(dialog, placements[i].id)));
        }
    }

    // Every control stands where the engine captured it.
    void ExpectAllAtStoredPlaces() const
    {
        for (size_t i = 0; i < placements.size(); ++i)
            EXPECT_EQ(Text(stored[i]), Text(ChildRect(dialog, placements[i].id))) << placements[i].id;
    }

    // Gives the captured rectangle, not the current one. An id outside the placement table yields
    // all zeros.
    RECT Stored(int id) const
    {
        for (size_t i = 0; i < placements.size(); ++i)
            if (placements[i].id == id)
                return stored[i];
        return Rect(0, 0, 0, 0);
    }

    HWND dialog;
    std::vector<Placement> placements;
    std::vector<RECT> stored;
    SIZE startClient;

private:
    // Starts from the rectangle before the pass and lets each axis overwrite only the edges its
    // flags govern. The group rectangle is built from captured places, so earlier resizes leave no
    // rounding behind.
    RECT Expected(size_t i, const RECT& before, int dX, int dY) const
    {
        const Placement& p = placements[i];
        RECT r = before;
        RECT groupRect;
        const RECT* group = 0;
        if (p.group != 0) {
            group = &groupRect;
            bool first = true;
            for (size_t j = 0; j < placements.size(); ++j) {
                if (placements[j].group != p.group)
                    continue;
                const RECT& s = stored[j];
                if (first)
                    groupRect = s;
                // Plain minima and maxima also count a member with no width or height, such as
                // control 350. UnionRect would leave an empty rectangle out.
                groupRect.left = s.left < groupRect.left ? s.left : groupRect.left;
                groupRect.top = s.top < groupRect.top ? s.top : groupRect.top;
                groupRect.right = s.right > groupRect.right ? s.right : groupRect.right;
                groupRect.bottom = s.bottom > groupRect.bottom ? s.bottom : groupRect.bottom;
                first = false;
            }
        }
        // Only a row marked with a neighbour looks at the following one, so the last row of a
        // table must not be marked.
        const LONG* xNeighbour = p.neighbour == NEXT_LEFT ? &stored[i + 1].left : 0;
        const LONG* yNeighbour = p.neighbour == NEXT_TOP ? &stored[i + 1].top : 0;
        ExpectAxis(X_AXIS, p.flags, stored[i], group, xNeighbour, dX, r);
        ExpectAxis(Y_AXIS, p.flags, stored[i], group, yNeighbour, dY, r);
        return r;
    }
};

// Describes what IDD_LAYOUT should do and has to agree with its layoutMap. Control 345 is listed
// without a group because the group formula would hold its near edge at the group's origin, and a
// shift would then move it nowhere. Control 330 can keep its group: a group of one that stretches
// has its own size as extent, so its far edge takes the whole growth.
const Placement layoutPlacements[] = {
    {GRIP_CONTROL_ID, HX | HY, 0, NO_NEIGHBOUR},
    {310, SX, 0, NO_NEIGHBOUR},
    {311, HX, 0, NO_NEIGHBOUR},
    {312, SY, 0, NO_NEIGHBOUR},
    {313, HY, 0, NO_NEIGHBOUR},
    {314, HX, 0, NO_NEIGHBOUR},  // stretch with shift: a shift alone
    {315, SX | SY, 0, NO_NEIGHBOUR},
    {316, 0, 0, NO_NEIGHBOUR},  // not in the map: never moves
    {320, SX, 1, NEXT_LEFT},
    {321, SX, 1, NO_NEIGHBOUR},  // the next member does not stretch
    {322, HX, 1, NO_NEIGHBOUR},
    {325, SY, 2, NEXT_TOP},
    {326, SY, 2, NO_NEIGHBOUR},
    {330, SX | SY, 3, NO_NEIGHBOUR},
    {335, SX | SY, 4, NEXT_TOP},  // the next member stretches only vertically
    {336, SY, 4, NO_NEIGHBOUR},
    {337, HY, 4, NO_NEIGHBOUR},
    {340, SX | SY, 5, NO_NEIGHBOUR},  // both stretch across but overlap: no vertical test either
    {341, SX | SY, 5, NO_NEIGHBOUR},
    {345, HX | HY, 0, NO_NEIGHBOUR},  // a group of one moves as its member alone
};

const int layoutPlacementCount = sizeof(layoutPlacements) / sizeof(layoutPlacements[0]);

TEST(LayoutResizer, InitLayoutAddsStyleAndPutsGripInTheCorner)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);

    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_CLIPCHILDREN);
    SIZE client = ClientSize(window);
    EXPECT_EQ(client.cx, dialog.initialClient.cx);
    EXPECT_EQ(client.cy, dialog.initialClient.cy);
    // With no minimum size recorded, both members hold -1.
    EXPECT_EQ(-1, dialog.minTrack.cx);
    EXPECT_EQ(-1, dialog.minTrack.cy);

    HWND grip = GetDlgItem(window, GRIP_CONTROL_ID);
    ASSERT_NE(nullptr, grip);
    EXPECT_TRUE(dialog.gripCreated);
    char className[32] = "";
    GetClassNameA(grip, className, sizeof(className));
    EXPECT_EQ(0, lstrcmpiA("ScrollBar", className));
    EXPECT_EQ(0x5400001C, GetWindowLongA(grip, GWL_STYLE));
    RECT gripRect = ChildRect(window, GRIP_CONTROL_ID);
    EXPECT_EQ(client.cx, gripRect.right);
    EXPECT_EQ(client.cy, gripRect.bottom);
    EXPECT_LT(gripRect.right - gripRect.left, client.cx / 2);  // the size box, not the whole client area

    // Map order, grip first; the first member of each group counts its members.
    const DWORD OPEN = LAYOUT_GROUP_OPEN;
    // The count sits in bits 16 to 23 and includes the member that carries it: group B has two
    // members, so 325 holds 2 << 16 and 326 only its own flag. Control 314 keeps both bits as
    // written; their combined meaning is applied when it is placed.
    const LayoutEntry expected[] = {
        {GRIP_CONTROL_ID, 0x401C}, {310, SX}, {311, HX}, {312, SY}, {313, HY}, {314, SX | HX}, {315, SX | SY | RD},
        {320, SX | OPEN | 3 << 16}, {321, SX}, {322, HX}, {325, SY | OPEN | 2 << 16}, {326, SY},
        {330, SX | SY | OPEN | 1 << 16}, {335, SX | SY | OPEN | 3 << 16}, {336, SY}, {337, HY},
        {340, SX | SY | OPEN | 2 << 16}, {341, SX | SY}, {345, HX | HY | OPEN | 1 << 16},
    };
    const int count = sizeof(expected) / sizeof(expected[0]);
    // Fatal, since the loop below indexes the items by the expected count.
    ASSERT_EQ(count, dialog.items.Count());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, dialog.items[i].id);
        EXPECT_EQ(expected[i].flags, dialog.items[i].flags);
        // No pass has moved anything yet, so the captured rectangles still match the live ones.
        EXPECT_EQ(Text(ChildRect(window, expected[i].id)), Text(dialog.items[i].rect));
    }
}

TEST(LayoutResizer, ControlsFollowTheFormulasAtEverySizeAndBack)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    CLayoutCheck check(window, layoutPlacements, layoutPlacementCount);

    // Growth in both axes, uneven values that force rounding, shrinking, and each axis alone. The
    // list must end with {0, 0}, because the check after the loop expects the start places.
    const int growth[][2] = {{120, 80}, {37, 23}, {-31, -17}, {65, 0}, {0, 41}, {0, 0}};
    for (const auto& g : growth) {
        check.ResizeAndCheck(g[0], g[1]);
        // The neighbour gaps keep their width whatever the growth.
        EXPECT_EQ(check.Stored(321).left - check.Stored(320).right,
                  ChildRect(window, 321).left - ChildRect(window, 320).right);
        EXPECT_EQ(check.Stored(326).top - check.Stored(325).bottom,
                  ChildRect(window, 326).top - ChildRect(window, 325).bottom);
        EXPECT_EQ(check.Stored(336).top - check.Stored(335).bottom,
                  ChildRect(window, 336).top - ChildRect(window, 335).bottom);
    }
    // An exact match shows that rounding does not add up over the passes, as it would if each pass
    // started from the last one's result.
    check.ExpectAllAtStoredPlaces();
}

TEST(LayoutResizer, PlaceItemPutsANeighbourEdgeOnTheAxisItWasFoundOn)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    CLayoutCheck check(window, layoutPlacements, layoutPlacementCount);
    // A regular pass at a changed size supplies the rectangle that the single PlaceItem call below
    // has to reproduce.
    check.ResizeAndCheck(40, 30);
    const RECT laidOut = ChildRect(window, 335);

    // Group D: 335 stretches both ways above 336, which stretches only down,
    // so the gap between them is kept on the y axis.
    int first = 0;
    // The search has no bound of its own and relies on 335 being in the map.
    while (dialog.items[first].id != 335)
        ++first;
    const LayoutItem& member = dialog.items[first];
    const LayoutItem& next = dialog.items[first + 1];
    LayoutNeighbour neighbour = dialog.FindNeighbour(member, next);
    EXPECT_EQ(NEIGHBOUR_Y, neighbour.axis);
    EXPECT_EQ(next.rect.top, neighbour.edge);

    // Rebuilds group D's rectangle from the captured places of its three members, which follow one
    // another in the items.
    RECT groupRect = member.rect;
    UnionRect(&groupRect, &groupRect, &next.rect);
    UnionRect(&groupRect, &groupRect, &dialog.items[first + 2].rect);
    // Knocks the control out of place, so that the comparison can succeed only if PlaceItem really
    // positions it.
    SetWindowPos(GetDlgItem(window, 335), NULL, 0, 0, 5, 5, SWP_NOZORDER);
    SIZE client = ClientSize(window);
    EXPECT_TRUE(dialog.PlaceItem(client.cx, client.cy, groupRect, member, true, neighbour));
    EXPECT_EQ(Text(laidOut), Text(ChildRect(window, 335)));
}

TEST(LayoutResizer, FlatGroupAxisMovesLikeAnUngroupedControl)
{
    const Placement placements[] = {
        {350, HX | HY, 1, NO_NEIGHBOUR},
        {351, SX | SY, 1, NO_NEIGHBOUR},
        {355, SX | HY, 2, NEXT_LEFT},
        {356, SX | HY, 2, NO_NEIGHBOUR},
    };
    CLayoutDialog<IDD_FLAT_GROUPS> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    CLayoutCheck check(window, placements, 4);
    // The test depends on the template giving these controls no extent. Otherwise the group would
    // be scaled and the flat case never reached.
    ASSERT_EQ(check.Stored(350).left, check.Stored(350).right);
    ASSERT_EQ(check.Stored(355).top, check.Stored(355).bottom);

    // In group F the width is 0, so x takes the full 41, while y is still shared out in proportion
    // to the group's height. Group G is the reverse.
    check.ResizeAndCheck(41, 27);
    // No width to share: the shifted member moves by the whole growth.
    EXPECT_EQ(check.Stored(350).left + 41, ChildRect(window, 350).left);
    EXPECT_EQ(check.Stored(355).top + 27, ChildRect(window, 355).top);
    check.ResizeAndCheck(13, -9);
    check.ResizeAndCheck(0, 0);
}

TEST(LayoutResizer, ControlsMovedByTheProgramTakeTheirCapturedEdges)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    const RECT stretchX = ChildRect(window, 310);
    const RECT shiftX = ChildRect(window, 311);
    const RECT stretchY = ChildRect(window, 312);
    const RECT shiftY = ChildRect(window, 313);
    SIZE windowSize = WindowSize(window);

    // Each control gets a place and size that differ from the captured ones, so the result shows
    // which edges come from the capture and which from the live window.
    SetWindowPos(GetDlgItem(window, 310), NULL, stretchX.left + 15, stretchX.top + 5, 40, 9, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(window, 311), NULL, shiftX.left, shiftX.top, 90, 30, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(window, 312), NULL, stretchY.left + 4, stretchY.top + 6, 11, 20, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(window, 313), NULL, shiftY.left - 3, shiftY.top, 70, 33, SWP_NOZORDER);
    SetWindowSize(window, windowSize.cx + 50, windowSize.cy + 30);

    // A stretch keeps the current near edge, a shift the captured size; the
    // other axis stays as the program left it.
    EXPECT_EQ(Text(Rect(stretchX.left + 15, stretchX.top + 5, stretchX.right + 50, stretchX.top + 14)),
              Text(ChildRect(window, 310)));
    // Both x edges come from the capture plus 50, so the width of 90 is undone; the height of 30
    // lies on the axis without a flag and stays.
    EXPECT_EQ(Text(Rect(shiftX.left + 50, shiftX.top, shiftX.right + 50, shiftX.top + 30)), Text(ChildRect(window, 311)));
    // Here x is the untouched axis: left + 4 with the width of 11 ends at left + 15. The top stays
    // 6 lower, and the bottom is the captured one plus 30.
    EXPECT_EQ(Text(Rect(stretchY.left + 4, stretchY.top + 6, stretchY.left + 15, stretchY.bottom + 30)),
              Text(ChildRect(window, 312)));
    // The shift resets top and bottom to the captured edges plus 30, dropping the height of 33,
    // while x keeps left - 3 and the width of 70, ending at left + 67.
    EXPECT_EQ(Text(Rect(shiftY.left - 3, shiftY.top + 30, shiftY.left + 67, shiftY.bottom + 30)),
              Text(ChildRect(window, 313)));
}

// The WM_SIZE that a dialog gets when it is first shown comes at the size the
// layout recorded, where a pass would move nothing: no pass is made. Any
// later one, at that size too, is laid out.
TEST(LayoutResizer, FirstSizeAtTheRecordedSizeMakesNoPassLaterOnesDo)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    const RECT shiftX = ChildRect(window, 311);
    RECT client;
    GetClientRect(window, &client);
    const LPARAM recorded = MAKELPARAM(client.right, client.bottom);
    // Moved aside: a pass would put it back at its captured edges.
    SetWindowPos(GetDlgItem(window, 311), NULL, shiftX.left - 20, shiftX.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    const RECT aside = ChildRect(window, 311);

    // The message is sent by hand and the window keeps its size, so only a layout pass could move
    // the control.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, recorded);
    EXPECT_EQ(Text(aside), Text(ChildRect(window, 311)));
    // A different size always needs a pass and puts 311 at its captured left plus 10. After that
    // the recorded size is no longer skipped, and the next message brings the control back to its
    // captured place.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right + 10, client.bottom));
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, recorded);
    EXPECT_EQ(Text(shiftX), Text(ChildRect(window, 311)));
}

TEST(LayoutResizer, MinimiseMovesNothingMaximiseHidesTheGripRestoreShowsIt)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_SHOW);
    Pump();
    HWND grip = GetDlgItem(window, GRIP_CONTROL_ID);
    ASSERT_NE(nullptr, grip);
    // Captured once the window is shown and before it changes state, as the places to return to
    // after minimising and after restoring.
    CLayoutCheck check(window, layoutPlacements, layoutPlacementCount);

    ShowWindow(window, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(window));
    // The style bit tells whether the grip itself was hidden, whatever the state of the windows
    // above it.
    EXPECT_TRUE(GetWindowLongA(grip, GWL_STYLE) & WS_VISIBLE);
    check.ExpectAllAtStoredPlaces();

    ShowWindow(window, SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(window));
    EXPECT_FALSE(GetWindowLongA(grip, GWL_STYLE) & WS_VISIBLE);
    SIZE client = ClientSize(window);
    // The maximised size depends on the screen, so the growth is measured instead of fixed.
    int dX = client.cx - check.startClient.cx;
    int dY = client.cy - check.startClient.cy;
    // Without growth in both directions the stretch check below would prove nothing.
    ASSERT_GT(dX, 0);
    ASSERT_GT(dY, 0);
    RECT stretched = check.Stored(315);
    EXPECT_EQ(Text(Rect(stretched.left, stretched.top, stretched.right + dX, stretched.bottom + dY)),
              Text(ChildRect(window, 315)));

    ShowWindow(window, SW_RESTORE);
    Pump();
    ASSERT_FALSE(IsZoomed(window));
    EXPECT_TRUE(GetWindowLongA(grip, GWL_STYLE) & WS_VISIBLE);
    check.ExpectAllAtStoredPlaces();
}

TEST(LayoutResizer, TemplateChildWithTheGripIdIsLeftAlone)
{
    CLayoutDialog<IDD_OWN_GRIP> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_SHOW);
    HWND own = GetDlgItem(window, GRIP_CONTROL_ID);
    ASSERT_NE(nullptr, own);
    const RECT ownRect = ChildRect(window, GRIP_CONTROL_ID);

    EXPECT_FALSE(dialog.gripCreated);
    // Only the map's single row is stored; the dialog asked for a grip, but the template's child
    // already has that id.
    ASSERT_EQ(1, dialog.items.Count());
    EXPECT_EQ(310, dialog.items[0].id);

    ShowWindow(window, SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(window));
    EXPECT_TRUE(GetWindowLongA(own, GWL_STYLE) & WS_VISIBLE);
    // An engine grip would be hidden by maximising and moved to the new corner. This child must
    // stay visible and in place.
    EXPECT_EQ(Text(ownRect), Text(ChildRect(window, GRIP_CONTROL_ID)));
    ShowWindow(window, SW_RESTORE);
    Pump();

    // A repeated setup removes the grip the engine made earlier, so it must be able to tell that
    // one from a child of the template.
    dialog.InitLayout(true, false, 0);
    EXPECT_EQ(own, GetDlgItem(window, GRIP_CONTROL_ID));
    EXPECT_TRUE(GetWindowLongA(own, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(dialog.gripCreated);
}

TEST(LayoutResizer, SecondInitLayoutReplacesItsGripAndStartsFromTheCurrentPlaces)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    HWND firstGrip = GetDlgItem(window, GRIP_CONTROL_ID);
    ASSERT_NE(nullptr, firstGrip);
    int count = dialog.items.Count();
    const RECT shiftX = ChildRect(window, 311);
    // Moved so that the second capture differs from the first, which shows which of the two later
    // passes use.
    SetWindowPos(GetDlgItem(window, 311), NULL, shiftX.left - 20, shiftX.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    dialog.InitLayout(true, false, 0);
    EXPECT_FALSE(IsWindow(firstGrip));
    HWND secondGrip = GetDlgItem(window, GRIP_CONTROL_ID);
    EXPECT_NE(nullptr, secondGrip);
    EXPECT_TRUE(dialog.gripCreated);
    // The same count means the old items were replaced rather than added to, and that there is one
    // grip row again.
    EXPECT_EQ(count, dialog.items.Count());
    EXPECT_EQ(LAYOUT_GRIP_ROW, dialog.items[0].flags & LAYOUT_GRIP_ROW);

    SIZE windowSize = WindowSize(window);
    SetWindowSize(window, windowSize.cx + 40, windowSize.cy);
    // The new capture is 20 to the left of the old one, and growing by 40 gives -20 + 40 = +20.
    // The 10 down stays, as 311 shifts only across.
    EXPECT_EQ(shiftX.left + 20, ChildRect(window, 311).left);
    EXPECT_EQ(shiftX.top + 10, ChildRect(window, 311).top);
}

TEST(LayoutResizer, MinTrackSizeIsTheStartSizeOnlyWhenRecorded)
{
    for (bool recordMinSize : {true, false}) {
        SCOPED_TRACE(recordMinSize);
        CLayoutDialog<IDD_LAYOUT> dialog(true, recordMinSize);
        HWND window = dialog.CreateModeless(NULL, 0);
        ASSERT_NE(nullptr, window);
        SIZE start = WindowSize(window);

        MINMAXINFO info;
        // A recognisable fill makes any field that gets written show up in the byte comparison
        // below.
        memset(&info, 0x5A, sizeof(info));
        MINMAXINFO untouched = info;
        SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (recordMinSize) {
            EXPECT_EQ(start.cx, info.ptMinTrackSize.x);
            EXPECT_EQ(start.cy, info.ptMinTrackSize.y);
            // The minimum size is the one field that may change, so it is copied across before the
            // rest is compared.
            untouched.ptMinTrackSize = info.ptMinTrackSize;
        }
        EXPECT_EQ(0, memcmp(&untouched, &info, sizeof(info)));

        // The platform holds the window at that size when it is dragged smaller.
        SetWindowSize(window, start.cx - 60, start.cy - 40);
        SIZE shrunk = WindowSize(window);
        // With a recorded minimum the window stops at its start size; without one it really
        // becomes 60 narrower and 40 lower.
        EXPECT_EQ(recordMinSize ? start.cx : start.cx - 60, shrunk.cx);
        EXPECT_EQ(recordMinSize ? start.cy : start.cy - 40, shrunk.cy);
    }
}

TEST(LayoutResizer, ChildDialogIsLaidOutNoSmallerThanItsStart)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 600, 400, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, parent);
    {
        // The inner scope destroys the dialog before its parent. Destroying the parent first would
        // take the child window along while the dialog object still exists.
        CLayoutDialog<IDD_CHILD> dialog(true, true);
        HWND window = dialog.CreateModeless(parent, 0);
        ASSERT_NE(nullptr, window);
        SIZE client = ClientSize(window);
        // For a child dialog the recorded minimum is its client size, not the window size that a
        // top-level dialog reports to the system.
        EXPECT_EQ(client.cx, dialog.minTrack.cx);
        EXPECT_EQ(client.cy, dialog.minTrack.cy);
        const RECT stretchX = ChildRect(window, 310);
        const RECT shiftY = ChildRect(window, 313);
        SIZE start = WindowSize(window);

        SetWindowSize(window, start.cx - 50, start.cy - 20);
        // The system does not hold a child window at the minimum, so it does shrink. The layout is
        // what treats the client area as no smaller than the start, and the controls stay put.
        ASSERT_EQ(start.cx - 50, WindowSize(window).cx);
        EXPECT_EQ(Text(stretchX), Text(ChildRect(window, 310)));
        EXPECT_EQ(Text(shiftY), Text(ChildRect(window, 313)));

        SetWindowSize(window, start.cx + 30, start.cy + 10);
        EXPECT_EQ(stretchX.right + 30, ChildRect(window, 310).right);
        EXPECT_EQ(shiftY.top + 10, ChildRect(window, 313).top);
    }
    DestroyWindow(parent);
}

TEST(LayoutResizer, LayoutAnswersOnlyItsTwoPlainMessages)
{
    CLayoutDialog<IDD_LAYOUT> dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    const RECT stretchX = ChildRect(window, 310);
    SIZE client = ClientSize(window);
    // Differs from the recorded size, so a pass cannot be skipped as unnecessary.
    LPARAM grown = MAKELPARAM(client.cx + 50, client.cy);
    MINMAXINFO info = {};

    // The accepted WM_SIZE must come last, because it moves control 310 while the rows before it
    // expect the start edge.
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        DWORD mapId;
        BOOL handled;
        LONG right;
    } cases[] = {
        {WM_SIZE, SIZE_RESTORED, grown, 1, FALSE, stretchX.right},
        {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), 1, FALSE, stretchX.right},
        {WM_COMMAND, IDOK, 0, 0, FALSE, stretchX.right},
        {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), 0, TRUE, stretchX.right},
        {WM_SIZE, SIZE_RESTORED, grown, 0, TRUE, stretchX.right + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "message " << c.msg << ", map " << c.mapId);
        // Any value other than 0 would do: a handled message sets 0, and a declined one must leave
        // the caller's result alone.
        LRESULT result = 77;
        // The qualified call goes around the dialog's own override, which would turn away map 1
        // before the layout saw it.
        EXPECT_EQ(c.handled, dialog.Layout::RouteMessage(window, c.msg, c.wParam, c.lParam, result, c.mapId));
        EXPECT_EQ(c.handled ? 0 : 77, result);
        EXPECT_EQ(c.right, ChildRect(window, 310).right);
    }
}

// A control row, a marker or a run of rows naming no control.
struct MalformedCase {
    const char* name;
    // The engine receives only a pointer to the first row, so each map needs its end row.
    std::vector<LayoutEntry> map;
    std::vector<LayoutEntry> stored;  // ids and flags of the items, in order
};

std::vector<LayoutEntry> Join(std::initializer_list<std::vector<LayoutEntry> > parts)
{
    std::vector<LayoutEntry> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The ids run upward from 5000, so 300 rows use 5000 to 5299. They are stored as items although
// there is no window to move.
std::vector<LayoutEntry> MissingControls(int count, DWORD flags)
{
    std::vector<LayoutEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(LayoutEntry{5000 + i, flags});
    return rows;
}

TEST(LayoutResizer, MalformedMapsAreStoredWithinTheItemsAndLaidOutToTheEnd)
{
    const DWORD OPEN = LAYOUT_GROUP_OPEN;
    const DWORD ONE_MEMBER = OPEN | 1 << 16;
    std::vector<LayoutEntry> big = MissingControls(300, HY);
    std::vector<LayoutEntry> bigStored = big;
    // The count field holds 8 bits, so a group of 300 is cut to 255 and the other 45 rows are
    // stored as plain items. Unlimited, 300 << 16 would be 0x012C0000 and reach into bit 24.
    bigStored[0].flags |= OPEN | 255 << 16;
    // An open marker inside a group starts a new one, and the end of the map closes a group left
    // open. Control rows keep only their placement bits, so they cannot forge a group or a grip. A
    // marker with unknown bits is skipped without ending the map. Every case leaves 310 and 312
    // alone or in a group of one, so the same placement check fits them all.
    const MalformedCase cases[] = {
        {"close without open", {GROUP_CLOSE, {310, SX}, {312, SY}, MAP_END}, {{310, SX}, {312, SY}}},
        {"empty group", {GROUP_OPEN, GROUP_CLOSE, {310, SX}, {312, SY}, MAP_END}, {{310, SX}, {312, SY}}},
        {"nested groups",
         {GROUP_OPEN, {310, SX}, GROUP_OPEN, {312, SY}, GROUP_CLOSE, GROUP_CLOSE, MAP_END},
         {{310, SX | ONE_MEMBER}, {312, SY | ONE_MEMBER}}},
        {"group open at the end", {{310, SX}, GROUP_OPEN, {312, SY}, MAP_END}, {{310, SX}, {312, SY | ONE_MEMBER}}},
        {"other bits on control rows",
         {{310, SX | LAYOUT_GRIP_ROW | OPEN | 0x00FF0000 | 0x80000000}, {312, SY | LAYOUT_GROUP_CLOSE | 0x100}, MAP_END},
         {{310, SX}, {312, SY}}},
        {"unknown marker", {{-1, 0x8000}, {310, SX}, {-1, 0x3000}, {312, SY}, MAP_END}, {{310, SX}, {312, SY}}},
        {"more than 255 members",
         Join({{GROUP_OPEN}, big, {GROUP_CLOSE, {310, SX}, {312, SY}, MAP_END}}),
         Join({bigStored, {{310, SX}, {312, SY}}})},
    };

    CLayoutDialog<IDD_LAYOUT> dialog(false, false);
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    const RECT stretchX = ChildRect(window, 310);
    const RECT stretchY = ChildRect(window, 312);
    SIZE client = ClientSize(window);

    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case captures the places the controls have at that moment and
        // works apart from the dialog's own layout.
        CLayoutEngine engine;
        engine.InitLayout(window, c.map.data(), false, false, 0);
        // Fatal, because the loop reads c.stored by item index.
        ASSERT_EQ(static_cast<int>(c.stored.size()), engine.items.Count());
        for (int i = 0; i < engine.items.Count(); ++i) {
            EXPECT_EQ(c.stored[i].id, engine.items[i].id) << i;
            EXPECT_EQ(c.stored[i].flags, engine.items[i].flags) << i;
        }

        // The last rows are reached: alone or as a group of one, a stretch
        // follows the whole growth.
        engine.ApplyLayout(window, client.cx + 40, client.cy + 25);
        EXPECT_EQ(Text(Rect(stretchX.left, stretchX.top, stretchX.right + 40, stretchX.bottom)),
                  Text(ChildRect(window, 310)));
        EXPECT_EQ(Text(Rect(stretchY.left, stretchY.top, stretchY.right, stretchY.bottom + 25)),
                  Text(ChildRect(window, 312)));
        // Returns the controls to their start, which the next case captures as its own baseline.
        // The window itself is never resized here; only the size handed to the engine changes.
        engine.ApplyLayout(window, client.cx, client.cy);
        EXPECT_EQ(Text(stretchX), Text(ChildRect(window, 310)));
    }
}

TEST(LayoutResizer, GroupCountsAreKeptWithinTheItems)
{
    CLayoutDialog<IDD_LAYOUT> dialog(false, false);
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_NE(nullptr, window);
    const RECT stretchX = ChildRect(window, 310);
    const RECT stretchY = ChildRect(window, 312);
    SIZE client = ClientSize(window);
    // A well-formed map without groups; the bad counts are written into the stored items
    // afterwards, since InitLayout itself keeps them in range.
    const LayoutEntry map[] = {{310, SX}, {312, SY}, MAP_END};
    CLayoutEngine engine;
    engine.InitLayout(window, map, false, false, 0);
    ASSERT_EQ(2, engine.items.Count());

    // A group start without a count, and a count past the last item.
    engine.items[0].flags |= LAYOUT_GROUP_OPEN;
    // Two hundred members are claimed where only this one item is left, so the count has to be
    // limited before the group is walked.
    engine.items[1].flags |= LAYOUT_GROUP_OPEN | 200 << 16;
    engine.ApplyLayout(window, client.cx + 40, client.cy + 25);
    // Each control takes the whole growth, as it would alone or in a group of one.
    EXPECT_EQ(stretchX.right + 40, ChildRect(window, 310).right);
    EXPECT_EQ(stretchY.bottom + 25, ChildRect(window, 312).bottom);
}

}  // namespace
