// A test that asks for a desktop at a scale gets a screen at that DPI: the
// scaled program tests rest on it.
#include <windows.h>
#include <stdlib.h>

#include <gtest/gtest.h>

namespace {

int AskedDpi()
{
    const char* dpi = getenv("TRELLWICK_TEST_DPI");
    return dpi ? atoi(dpi) : 96;
}

}  // namespace

TEST(Desktop, ScreenHasTheAskedScale)
{
    const int dpi = AskedDpi();
    HDC screen = GetDC(NULL);
    ASSERT_TRUE(screen != NULL);
    EXPECT_EQ(dpi, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(NULL, screen);
    EXPECT_EQ(MulDiv(32, dpi, 96), GetSystemMetrics(SM_CXICON));
}
