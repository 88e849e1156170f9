#include <gtest/gtest.h>
#include <windows.h>

#include "framework/WindowObject.h"
#include "tests/support/fixtures/LayoutDialogs.h"

using namespace trellwick;

namespace {

// Expected top-left corner of a w by h window centred on centre and kept inside area.
POINT CentredIn(const RECT& centre, const RECT& area, int w, int h)
{
    POINT p = {(centre.left + centre.right) / 2 - w / 2, (centre.top + centre.bottom) / 2 - h / 2};
    if (p.x < area.left)
        p.x = area.left;
    else if (p.x + w > area.right)
        p.x = area.right - w;
    if (p.y < area.top)
        p.y = area.top;
    else if (p.y + h > area.bottom)
        p.y = area.bottom - h;
    return p;
}

enum OwnerKind { NO_OWNER, HIDDEN_OWNER, MINIMISED_OWNER, VISIBLE_OWNER, EXPLICIT_CENTRE };

TEST(CenterOnParent, TopLevelWindowCentresOnAVisibleOwnerOrTheWorkArea)
{
    RECT area;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    const RECT middle = Rect(area.left + 200, area.top + 150, area.left + 600, area.top + 450);
    const RECT rightEdge = Rect(area.right - 120, area.top + 100, area.right, area.top + 300);
    struct Case {
        const char* name;
        OwnerKind kind;
        RECT ownerRect;
        bool wider;  // the window is wider than the work area
        bool onOwner;
    } cases[] = {
        {"no owner", NO_OWNER, middle, false, false},
        {"hidden owner", HIDDEN_OWNER, middle, false, false},
        {"minimised owner", MINIMISED_OWNER, middle, false, false},
        {"visible owner", VISIBLE_OWNER, middle, false, true},
        {"owner at the right edge", VISIBLE_OWNER, rightEdge, false, true},
        {"explicit centre window", EXPLICIT_CENTRE, middle, false, true},
        {"wider than the work area", NO_OWNER, middle, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND other = NULL;
        if (c.kind != NO_OWNER) {
            DWORD visible = c.kind == HIDDEN_OWNER ? 0 : WS_VISIBLE;
            other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | visible,
                                    c.ownerRect.left, c.ownerRect.top, c.ownerRect.right - c.ownerRect.left,
                                    c.ownerRect.bottom - c.ownerRect.top, NULL, NULL, GetModuleHandleA(NULL), NULL);
            ASSERT_NE(nullptr, other);
            if (c.kind == MINIMISED_OWNER) {
                ShowWindow(other, SW_MINIMIZE);
                ASSERT_TRUE(GetWindowLongA(other, GWL_STYLE) & WS_MINIMIZE);
            }
        }
        {
            CPlainDialog dialog(IDD_POPUP);
            HWND owner = c.kind == EXPLICIT_CENTRE ? NULL : other;
            HWND window = dialog.CreateModeless(owner, 0);
            ASSERT_NE(nullptr, window);
            if (c.wider) {
                SetWindowSize(window, area.right - area.left + 100, 200);
                ASSERT_GT(WindowSize(window).cx, area.right - area.left);
            }
            SIZE size = WindowSize(window);
            RECT centre = area;
            if (c.onOwner)
                GetWindowRect(other, &centre);

            EXPECT_TRUE(dialog.CenterOnParent(c.kind == EXPLICIT_CENTRE ? other : NULL));
            RECT placed;
            GetWindowRect(window, &placed);
            POINT expected = CentredIn(centre, area, size.cx, size.cy);
            EXPECT_EQ(expected.x, placed.left);
            EXPECT_EQ(expected.y, placed.top);
            EXPECT_EQ(size.cx, placed.right - placed.left);
            if (c.wider) {
                EXPECT_EQ(area.left, placed.left);
            }
        }
        if (other)
            DestroyWindow(other);
    }
}

TEST(CenterOnParent, ChildWindowCentresInsideItsParentsClientArea)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 30, 40, 600, 400, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, parent);
    RECT area;
    GetClientRect(parent, &area);
    struct Case {
        const char* name;
        RECT sibling;  // in the parent's client area; empty: centre on the parent
        DWORD siblingStyle;
        bool clampedLow;
        bool clampedHigh;
    } cases[] = {
        {"on the parent", {0, 0, 0, 0}, 0, false, false},
        {"on the client area of a captioned window", {100, 60, 420, 330}, WS_CAPTION, false, false},
        {"on a window in the bottom-right corner", {area.right - 40, area.bottom - 30, area.right, area.bottom}, 0,
         false, true},
        {"on a window in the top-left corner", {0, 0, 20, 20}, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND sibling = NULL;
        RECT centre = area;
        if (c.sibling.right != 0) {
            sibling = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | c.siblingStyle, c.sibling.left,
                                      c.sibling.top, c.sibling.right - c.sibling.left,
                                      c.sibling.bottom - c.sibling.top, parent, NULL, GetModuleHandleA(NULL), NULL);
            ASSERT_NE(nullptr, sibling);
            GetClientRect(sibling, &centre);
            MapWindowPoints(sibling, parent, reinterpret_cast<POINT*>(&centre), 2);
        }
        {
            CPlainDialog dialog(IDD_CHILD);
            HWND window = dialog.CreateModeless(parent, 0);
            ASSERT_NE(nullptr, window);
            SIZE size = WindowSize(window);

            EXPECT_TRUE(dialog.CenterOnParent(sibling));
            RECT placed;
            GetWindowRect(window, &placed);
            MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&placed), 2);
            POINT expected = CentredIn(centre, area, size.cx, size.cy);
            EXPECT_EQ(expected.x, placed.left);
            EXPECT_EQ(expected.y, placed.top);
            if (c.clampedLow) {
                EXPECT_EQ(0, placed.left);
                EXPECT_EQ(0, placed.top);
            }
            if (c.clampedHigh) {
                EXPECT_EQ(area.right, placed.right);
                EXPECT_EQ(area.bottom, placed.bottom);
            }
        }
        if (sibling)
            DestroyWindow(sibling);
    }
    DestroyWindow(parent);
}

}  // namespace
