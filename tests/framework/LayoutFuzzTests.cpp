#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <vector>

#include "framework/LayoutResizer.h"
#include "tests/support/fixtures/CheckScale.h"
#include "tests/support/standins/GuardPage.h"

using namespace trellwick;

// Random layout maps, malformed ones included, through one engine on one
// dialog: each map is laid out at a random size and back at the start size.

namespace {

const int IDD_LAYOUT = 300;  // the every-kind template of LayoutResizerTests.rc
const DWORD PLACEMENT_BITS = LAYOUT_STRETCH_X | LAYOUT_STRETCH_Y | LAYOUT_SHIFT_X | LAYOUT_SHIFT_Y | LAYOUT_REDRAW;
const DWORD GROUP_COUNT_MASK = 0x00FF0000;

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

typedef std::map<HWND, RECT> Places;

// The places of the map's controls, of one control the map never lists and of
// the grip: reading every child of the dialog would cost more than the layout.
Places PlacesOf(HWND dialog, const std::vector<LayoutEntry>& map)
{
    Places places;
    std::vector<int> ids = {316, GRIP_CONTROL_ID};
    for (const LayoutEntry& row : map) {
        if (row.id != -1)
            ids.push_back(row.id);
    }
    for (int id : ids) {
        HWND child = GetDlgItem(dialog, id);
        if (!child || places.count(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&r), 2);
        places[child] = r;
    }
    return places;
}

int ChildCount(HWND dialog)
{
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

int ChildrenWithId(HWND dialog, int id)
{
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += GetDlgCtrlID(child) == id;
    return count;
}

DWORD RandomFlags(CRandom& random)
{
    if (random.OneIn(4))
        return static_cast<DWORD>(random.Next());  // any bits, a fake group count among them
    return static_cast<DWORD>(random.Below(32));
}

std::vector<LayoutEntry> RandomMap(CRandom& random, int& controlRows)
{
    // Real controls, a control that does not exist, odd ids and the grip's own id.
    static const int ids[] = {310, 311, 312, 315, 320, 321, 322, 325, 326, 5000, 0, -2, GRIP_CONTROL_ID};
    static const DWORD markers[] = {LAYOUT_GROUP_OPEN, LAYOUT_GROUP_CLOSE, LAYOUT_GROUP_OPEN, LAYOUT_GROUP_CLOSE,
                                    LAYOUT_GROUP_OPEN | LAYOUT_GROUP_CLOSE, 0x4000, 0x80000000};
    std::vector<LayoutEntry> map;
    const int rows = random.OneIn(300) ? random.Between(256, 700) : random.Between(0, 10);
    controlRows = 0;
    for (int i = 0; i < rows; ++i) {
        LayoutEntry row;
        if (random.Below(5) < 3) {
            row.id = ids[random.Below(sizeof(ids) / sizeof(ids[0]))];
            row.flags = RandomFlags(random);
            ++controlRows;
        } else {
            row.id = -1;
            row.flags = random.OneIn(6) ? static_cast<DWORD>(random.Next()) | 1 : markers[random.Below(7)];
        }
        map.push_back(row);
    }
    map.push_back(LayoutEntry{-1, 0});
    return map;
}

}  // namespace

TEST(LayoutFuzz, AnyMapStaysWithinItsItemsAndLaysOutBackToTheStart)
{
    CFaultReport::Install();
    HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_LAYOUT), NULL, PlainDialogProc, 0);
    ASSERT_TRUE(dialog);
    const int templateChildren = ChildCount(dialog);

    const unsigned long long seed = 0x5EED0004;
    CRandom random(seed);
    CLayoutEngine engine;  // one engine for every map: each InitLayout replaces the last
    const int cases = CheckCount(100000, 2000);
    int items = 0, groups = 0;
    for (int index = 0; index < cases; ++index) {
        CFaultReport::Name("layout seed 0x%llX case %d", seed, index);
        int controlRows = 0;
        const std::vector<LayoutEntry> map = RandomMap(random, controlRows);
        const bool withGrip = random.OneIn(20);  // a new grip window is dear: now and then
        engine.InitLayout(dialog, map.data(), withGrip, random.OneIn(2), random.OneIn(2) ? WS_CLIPCHILDREN : 0);

        // Only the engine's own grip, at most one, and nothing of a map row
        // beyond its placement bits.
        if (withGrip || index % 100 == 0) {  // no grip window left behind by the last map
            ASSERT_EQ(engine.gripCreated ? 1 : 0, ChildrenWithId(dialog, GRIP_CONTROL_ID)) << "case " << index;
            ASSERT_EQ(templateChildren + (engine.gripCreated ? 1 : 0), ChildCount(dialog)) << "case " << index;
        }
        ASSERT_LE(engine.items.Count(), controlRows + (engine.gripCreated ? 1 : 0)) << "case " << index;
        for (int i = 0; i < engine.items.Count(); ++i) {
            const DWORD flags = engine.items[i].flags;
            const bool grip = (flags & LAYOUT_GRIP_ROW) != 0;
            ASSERT_EQ(grip, i == 0 && engine.gripCreated) << "case " << index << " item " << i;
            ASSERT_EQ(0u, flags & ~(PLACEMENT_BITS | LAYOUT_GROUP_OPEN | GROUP_COUNT_MASK | LAYOUT_GRIP_ROW))
                << "case " << index << " item " << i;
            const int members = static_cast<int>((flags & GROUP_COUNT_MASK) >> 16);
            if (flags & LAYOUT_GROUP_OPEN) {
                ASSERT_GE(members, 1) << "case " << index << " item " << i;
                ASSERT_LE(i + members, engine.items.Count()) << "case " << index << " item " << i;
                ++groups;
            } else {
                ASSERT_EQ(0, members) << "case " << index << " item " << i;
            }
        }
        items += engine.items.Count();

        const Places start = PlacesOf(dialog, map);
        if (random.OneIn(2)) {
            LRESULT result = 1;
            ASSERT_TRUE(engine.RouteMessage(dialog, WM_SIZE, random.Below(5), static_cast<LPARAM>(random.Next() & 0xFFFFFFFF),
                                            result, 0));
            ASSERT_EQ(0, result);
        } else {
            engine.ApplyLayout(dialog, random.Between(-2000, 5000), random.Between(-2000, 5000));
        }
        // Every pass computes from the stored places: the start size gives them back.
        engine.ApplyLayout(dialog, engine.initialClient.cx, engine.initialClient.cy);
        const Places back = PlacesOf(dialog, map);
        ASSERT_EQ(start.size(), back.size()) << "case " << index;
        for (const auto& place : start) {
            const RECT& a = place.second;
            const RECT& b = back.at(place.first);
            ASSERT_TRUE(EqualRect(&a, &b)) << "case " << index << " control " << GetDlgCtrlID(place.first) << ": "
                                           << b.left << "," << b.top << "," << b.right << "," << b.bottom << " for "
                                           << a.left << "," << a.top << "," << a.right << "," << a.bottom;
        }
    }
    printf("layout maps: %d, items stored: %d, groups: %d\n", cases, items, groups);
    engine.ClearLayout();
    DestroyWindow(dialog);
}
