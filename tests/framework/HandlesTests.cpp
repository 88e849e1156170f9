/*
 * Checks that the owning handle wrappers release what they hold exactly once, and that a selection
 * scope puts a device context back as it was. A recording release policy appends each released
 * value to a shared vector, which the first test clears before use and then compares for order and
 * count. The GDI tests ask the system itself, through GetObjectType and GetCurrentObject, once an
 * inner scope has ended.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "framework/Handles.h"

using namespace trellwick;

namespace {

// The values of the handles given back, in order.
std::vector<int> released;

struct RecordRelease {
    static void Release(int* handle) { released.push_back(*handle); }
};

typedef CUnique<int*, RecordRelease> CUniqueRecorded;

}  // namespace

TEST(UniqueHandle, GivesBackEachHandleOnceWhenReplacedOrGoneAndNeverOneItHandedOver)
{
    int first = 1, second = 2, third = 3;
    released.clear();
    {
        CUniqueRecorded owner(&first);
        owner.Reset(&first);
        EXPECT_TRUE(released.empty()) << "the handle it holds, given again, is kept";
        owner.Reset(&second);
        EXPECT_EQ(std::vector<int>{1}, released);

        CUniqueRecorded moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(&second, moved.Get());
        EXPECT_EQ(&second, moved.Detach()) << "handed over: the caller's from now on";
        EXPECT_FALSE(moved);

        *moved.Receive() = &third;  // as a call that returns a handle through a pointer
        CUniqueRecorded last;
        // Nothing is released here: last was empty and moved gives up its handle, so 3 is recorded
        // only when last goes out of scope.
        last = std::move(moved);
        EXPECT_EQ(std::vector<int>{1}, released);
    }
    EXPECT_EQ((std::vector<int>{1, 3}), released) << "the last owner gives back its handle when it goes";
}

TEST(UniqueHandle, TheGdiOwnersDeleteTheirObjectsWhenTheyGo)
{
    HBRUSH brush = CreateSolidBrush(RGB(0x2E, 0x8B, 0x57));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HRGN region = CreateRectRgn(0, 0, 8, 8);
    ASSERT_TRUE(brush && pen && region);
    {
        CUniqueBrush ownBrush(brush);
        CUniquePen ownPen(pen);
        CUniqueRegion ownRegion(region);
        EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(brush));
        EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), GetObjectType(pen));
        EXPECT_EQ(static_cast<DWORD>(OBJ_REGION), GetObjectType(region));
    }
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(0u, GetObjectType(brush));
    EXPECT_EQ(0u, GetObjectType(pen));
    EXPECT_EQ(0u, GetObjectType(region));
}

TEST(SelectScope, PutsBackWhatTheDcHadBeforeItsFirstSelection)
{
    HDC dc = CreateCompatibleDC(NULL);
    ASSERT_TRUE(dc);
    const HGDIOBJ original = GetCurrentObject(dc, OBJ_FONT);
    const HGDIOBJ fixed = GetStockObject(ANSI_FIXED_FONT), variable = GetStockObject(ANSI_VAR_FONT);
    // If the DC already held this font, the final comparison could pass without anything being put
    // back.
    ASSERT_NE(original, fixed);
    {
        CSelectObject font(dc, fixed);
        EXPECT_EQ(fixed, GetCurrentObject(dc, OBJ_FONT));
        // A second selection must not make fixed the object to restore; the scope still ends with
        // original.
        font.Select(variable);
        EXPECT_EQ(variable, GetCurrentObject(dc, OBJ_FONT));
        font.Select(NULL);
        EXPECT_EQ(variable, GetCurrentObject(dc, OBJ_FONT)) << "a null object selects nothing";
    }
    EXPECT_EQ(original, GetCurrentObject(dc, OBJ_FONT));
    DeleteDC(dc);
}
