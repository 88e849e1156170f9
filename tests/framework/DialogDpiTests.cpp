#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "framework/DialogDpi.h"
#include "tests/support/fixtures/LayoutDialogs.h"

using namespace trellwick;

// A dialog with more children than a change of DPI lists at once: the ones
// beyond are walked at each pass, so every child moves in proportion and
// takes the font of the new scale, the last one included.
TEST(DialogDpi, EveryChildOfAManyChildDialogTakesTheNewScale)
{
    CPlainDialog dialog(IDD_LAYOUT);
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_TRUE(window);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    ASSERT_TRUE(font) << "the template gives the dialog a font";
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 2 * i, 4, 8, 6, window, NULL,
                                    GetModuleHandleA(NULL), NULL));
    }
    struct Child {
        HWND window;
        RECT rect;
    };
    std::vector<Child> start;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(&rect), 2);
        start.push_back(Child{child, rect});
    }
    ASSERT_GT(start.size(), 100u);

    CDialogDpi scaling;
    scaling.InitDpi(window);
    ASSERT_EQ(96u, scaling.Dpi()) << "the test starts at 100%";
    ASSERT_TRUE(scaling.ApplyDpiChange(window, MAKEWPARAM(192, 192), NULL, NULL, NULL));
    for (size_t i = 0; i < start.size(); ++i) {
        SCOPED_TRACE(i);
        RECT now;
        GetWindowRect(start[i].window, &now);
        MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(&now), 2);
        EXPECT_EQ(start[i].rect.left * 2, now.left);
        EXPECT_EQ(start[i].rect.bottom * 2, now.bottom);
        EXPECT_NE(reinterpret_cast<LRESULT>(font), SendMessageA(start[i].window, WM_GETFONT, 0, 0));
    }
}
