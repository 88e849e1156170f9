/*
 * Draws a picture button into a 90 by 90 memory bitmap, once for each of three item states, and
 * reads single pixels back to tell the ground colour and where the picture lies. The drawing
 * request is filled in by hand, so the test makes no window of its own.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "controls/PictureButton.h"

using namespace trellwick;

TEST(PictureButton, DrawsItsPictureOnTheGroundOfItsState)
{
    const int picture = 201;  // the program's bitmap, linked into this test
    CPictureButton button(picture);
    ASSERT_TRUE(button.Picture());
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 90, 90);
    HGDIOBJ old = SelectObject(dc, canvas);
    ReleaseDC(NULL, screen);

    struct Case {
        UINT state;
        COLORREF ground;
        int offset;
    } cases[] = {{0, RGB(0, 0, 255), 0}, {ODS_FOCUS, RGB(255, 0, 0), 0}, {ODS_SELECTED, RGB(0, 0, 255), 1}};
    // Keeps the picture's corner pixel from the unpressed cases for the pressed one to compare
    // with, so the pressed case must stay last in the table.
    COLORREF corner = CLR_INVALID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = c.state;
        item.hDC = dc;
        SetRect(&item.rcItem, 0, 0, 90, 90);
        SetBkColor(dc, RGB(1, 2, 3));
        button.HandleDrawItem(&item);
        EXPECT_EQ(RGB(1, 2, 3), GetBkColor(dc)) << "the caller's DC is given back as it came";
        EXPECT_EQ(canvas, GetCurrentObject(dc, OBJ_BITMAP));
        EXPECT_EQ(c.ground, GetPixel(dc, 85, 85)) << "beyond the picture";
        // The picture is 80 pixels wide, so column 80 is the first of the ground; pressed, the
        // offset of 1 makes that column 81.
        EXPECT_EQ(c.ground, GetPixel(dc, 80 + c.offset, 40)) << "right of the picture";
        if (c.offset == 0)
            corner = GetPixel(dc, 0, 0);
        else {
            EXPECT_EQ(c.ground, GetPixel(dc, 0, 0)) << "the picture moved away from the corner";
            EXPECT_EQ(corner, GetPixel(dc, 1, 1)) << "one pixel right and down";
        }
    }
    EXPECT_NE(RGB(0, 0, 255), corner);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
}
