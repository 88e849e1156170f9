#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "examples/ColorSwatch.h"
#include "harness/ProgramDriver.h"
#include "harness/ResourceCounter.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"

using namespace trellwick;

namespace {

const COLORREF SEA_GREEN = RGB(0x2E, 0x8B, 0x57);
const COLORREF RUST = RGB(0xB7, 0x41, 0x0E);

// A top-most parent with one plain static for a swatch to take over.
class ColorSwatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before any call of the code it counts: a call made earlier in the
        // test may already have read the import's address.
        ASSERT_TRUE(InstallResourceCounter());
        parent = CreateWindowExA(WS_EX_TOPMOST, "Static", "Swatches", WS_POPUP | WS_VISIBLE, 60, 60, 160, 100, NULL,
                                 NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(parent);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        swatch.reset();
        DestroyWindow(parent);
    }

    CColorSwatch& Make(COLORREF colour)
    {
        DestroyWindow(window);
        swatch.reset(new CColorSwatch);
        window = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 20, 20, 40, 24, parent, NULL,
                                 GetModuleHandleA(NULL), NULL);
        EXPECT_TRUE(window);
        EXPECT_TRUE(swatch->SetColor(colour));
        EXPECT_TRUE(swatch->AttachBySubclass(window));
        UpdateWindow(window);
        return *swatch;
    }
    COLORREF ShownOnScreen()
    {
        DispatchFor(100);
        return CPixels::OfScreen(ScreenRectOfClient(window)).At(20, 12);
    }

    HWND parent = NULL;
    HWND window = NULL;
    std::unique_ptr<CColorSwatch> swatch;
};

}  // namespace

TEST_F(ColorSwatchTest, PaintsItsColourAndShowsItsNameInTheTipAndToAScreenReader)
{
    CComApartment apartment;
    Make(SEA_GREEN);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & SS_NOTIFY) << "a static hears the mouse only so";
    EXPECT_EQ(SEA_GREEN, ShownOnScreen());
    EXPECT_EQ(SEA_GREEN, CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(0, 0)) << "into the caller's DC too";
    CAccessibleClient reader(window);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ("#2E8B57", reader.Name());
    EXPECT_EQ(ROLE_SYSTEM_GRAPHIC, reader.Role()) << "a picture, not the static's text";
    EXPECT_EQ(NULL, swatch->ToolTip().Window()) << "no tooltip before the pointer came";

    CWinEventListener listener(GetCurrentProcessId());
    ASSERT_TRUE(swatch->SetColor(RUST));
    listener.Pump(100);
    EXPECT_EQ(RUST, ShownOnScreen());
    EXPECT_EQ("#B7410E", reader.Name());
    EXPECT_EQ(std::vector<DWORD>{EVENT_OBJECT_NAMECHANGE}, listener.EventsOf(window));

    ArriveAt(CentreOf(window));
    HWND tip = NULL;
    for (int i = 0; i < 30 && !(tip && IsWindowVisible(tip)); ++i) {
        DispatchFor(100);
        tip = swatch->ToolTip().Window();
    }
    ASSERT_TRUE(tip && IsWindowVisible(tip)) << "no tooltip showed";
    EXPECT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ("#B7410E", TextOf(tip)) << "the last colour's name, not the first";
    MovePointer(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
}

TEST_F(ColorSwatchTest, HoldsOneBrushAndGivesBackEachItReplaces)
{
    const long before = LiveResources().gdiObjects;
    {
        CColorSwatch& made = Make(SEA_GREEN);
        EXPECT_EQ(before + 1, LiveResources().gdiObjects);
        for (COLORREF colour : {RUST, SEA_GREEN, RUST})
            ASSERT_TRUE(made.SetColor(colour));
        EXPECT_EQ(before + 1, LiveResources().gdiObjects) << "one brush, whatever the colours it showed";
        DestroyWindow(window);
        window = NULL;
        swatch.reset();
    }
    EXPECT_EQ(before, LiveResources().gdiObjects) << "the brush goes with the swatch";
}
