#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "dialogs/LinkTarget.h"
#include "res/resource.h"
#include "tests/AccessibleClient.h"
#include "tests/BrowserStandIn.h"
#include "tests/Pixels.h"
#include "tests/ProgramDriver.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF PURPLE = RGB(128, 0, 128);
const char* const homePage = defaultLinkTarget;

// The running program with a stand-in browser.
class ProgramLink : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(browser.Install()); }

    // Call this after the settings are written and before using dialog or label, which are null
    // until then. It returns void because the ASSERT macros leave a function with a plain return.
    void StartProgram()
    {
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
        label = GetDlgItem(dialog, IDC_LINK);
        ASSERT_TRUE(label);
    }

    // Where the link shows in the given colour, in screen coordinates.
    POINT LinkPoint(COLORREF color)
    {
        RECT area = AreaOfColor(label, color);
        POINT centre = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        ClientToScreen(label, &centre);
        return centre;
    }

    // The tests compare this with one address and a newline, so a second opening would fail them
    // as well as a wrong address.
    std::string Opened() { return browser.Opened(); }

    CBrowserStandIn browser;
    CProgram program;
    HWND dialog = NULL;
    HWND label = NULL;
};

struct TargetCase {
    const char* name;
    const char* setting;  // null: none
    // Written without the newline, which the test adds before comparing.
    const char* opened;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TargetCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TargetCase& targetCase, std::ostream* out)
{
    *out << targetCase.name;
}

// ProgramLink already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClickOnTheLink : public ProgramLink, public ::testing::WithParamInterface<TargetCase> {};

const TargetCase targetCases[] = {
    {"NoSetting", NULL, homePage},
    {"Https", "https://example.org/trellwick?from=test", "https://example.org/trellwick?from=test"},
    {"Http", "http://example.org/", "http://example.org/"},
    {"Path", "C:\\windows\\system32\\notepad.exe", homePage},
    {"OtherScheme", "file:///C:/windows/system32/notepad.exe", homePage},
    {"Empty", "", homePage},
};

}  // namespace

TEST_P(ClickOnTheLink, OpensTheSettingsWebAddressOrTheHomePageAndTurnsVisited)
{
    if (GetParam().setting) {
        ASSERT_TRUE(browser.setting.SetString("Link Target", GetParam().setting));
    }
    StartProgram();
    ASSERT_GT(CountOnScreen(label, BLUE), 0) << "the link is not drawn in blue";
    EXPECT_EQ(0, CountOnScreen(label, PURPLE));

    Click(LinkPoint(BLUE));
    EXPECT_EQ(std::string(GetParam().opened) + "\n", Opened());
    Sleep(200);
    EXPECT_GT(CountOnScreen(label, PURPLE), 0) << "the link did not turn to the visited colour";
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    EXPECT_TRUE(program.IsRunning());
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Setting, ClickOnTheLink, ::testing::ValuesIn(targetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramLink, SpaceOpensTheFocusedLinkAndEnterStillPressesOk)
{
    StartProgram();
    PressKey(VK_TAB);  // from the first tree to the link
    ASSERT_EQ(label, FocusOf(dialog));
    PressKey(VK_SPACE);
    EXPECT_EQ(std::string(homePage) + "\n", Opened());
    ASSERT_TRUE(WaitForForeground(dialog));
    // Focus was last seen on the link, so this shows that the link leaves Enter to the default
    // button.
    PressKey(VK_RETURN);
    EXPECT_EQ(1, program.WaitForExit());
}

TEST_F(ProgramLink, BrowserColoursShowBeforeAndAfterTheClick)
{
    ASSERT_TRUE(browser.colors.SetString("Anchor Color", "255,0,0"));
    ASSERT_TRUE(browser.colors.SetString("Anchor Color Visited", "0,128,0"));
    StartProgram();
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    ASSERT_GT(CountOnScreen(label, RGB(255, 0, 0)), 0);
    Click(LinkPoint(RGB(255, 0, 0)));
    EXPECT_EQ(std::string(homePage) + "\n", Opened());
    Sleep(200);
    EXPECT_GT(CountOnScreen(label, RGB(0, 128, 0)), 0);
    EXPECT_EQ(0, CountOnScreen(label, RGB(255, 0, 0)));
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

namespace {

// GetCursorInfo reports the cursor on screen, whichever process set it, while GetCursor would
// answer for this thread. The wait lets the program react to the pointer's move. The handle is
// shared, so callers must not destroy it.
HCURSOR CursorNow()
{
    Sleep(200);
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof(cursor);
    GetCursorInfo(&cursor);
    return cursor.hCursor;
}

}  // namespace

TEST_F(ProgramLink, PointerOnTheLinkShowsTheHandAndTheTip)
{
    StartProgram();
    const POINT onLink = LinkPoint(BLUE);
    const POINT onDialog = {onLink.x, onLink.y - 40};  // above the label
    ArriveAt(onDialog);
    const HCURSOR dialogCursor = CursorNow();
    ArriveAt(onLink);
    const HCURSOR linkCursor = CursorNow();
    EXPECT_NE(dialogCursor, linkCursor);
    // Wine keeps a system cursor per process, so that only Windows lets the
    // program's hand be compared with this one's.
    ICONINFO shared = {};
    if (GetIconInfo(linkCursor, &shared)) {
        EXPECT_EQ(LoadCursorA(NULL, IDC_HAND), linkCursor);
        DeleteObject(shared.hbmMask);
        DeleteObject(shared.hbmColor);
    }

    HWND tip = NULL;
    for (int i = 0; i < 30 && !tip; ++i) {
        Sleep(100);
        tip = VisibleToolTipOf(program);
    }
    ASSERT_TRUE(tip) << "no tooltip showed";
    // The label has two tools with the same id and area: its text, then the address.
    const std::string text = TextOf(tip);
    EXPECT_TRUE(text == "Visit Quillmere" || text == homePage) << text;

    ArriveAt(onDialog);
    EXPECT_EQ(dialogCursor, CursorNow());
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

TEST_F(ProgramLink, ScreenReaderHearsALinkWhoseDefaultActionOpensItAsAClickDoes)
{
    CComApartment apartment;
    StartProgram();
    CAccessibleClient link(label);
    ASSERT_TRUE(link.IsValid()) << std::hex << link.last;
    EXPECT_EQ(ROLE_SYSTEM_LINK, link.Role());
    EXPECT_EQ("Visit Quillmere", link.Name());
    EXPECT_EQ(homePage, link.Value());
    EXPECT_EQ("Jump", link.DefaultAction());
    const long linked = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
    EXPECT_EQ(linked, link.State() & (linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_UNAVAILABLE));
    // The link's area, not the label's: the blue text lies inside it and it is narrower than the label.
    const RECT location = link.Location();
    RECT blue = AreaOfColor(label, BLUE);
    MapWindowPoints(label, HWND_DESKTOP, reinterpret_cast<POINT*>(&blue), 2);
    RECT both;
    UnionRect(&both, &location, &blue);
    EXPECT_TRUE(EqualRect(&both, &location)) << location.left << "," << location.top << " " << location.right << ","
                                             << location.bottom;
    EXPECT_LT(location.right - location.left, ScreenRectOfClient(label).right - ScreenRectOfClient(label).left);

    PressKey(VK_TAB);  // from the first tree to the link
    ASSERT_EQ(label, FocusOf(dialog));
    EXPECT_TRUE(link.State() & STATE_SYSTEM_FOCUSED);

    EXPECT_EQ(S_OK, link.DoDefaultAction());
    EXPECT_EQ(std::string(homePage) + "\n", Opened());
    Sleep(200);
    EXPECT_EQ(linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED,
              link.State() & (linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_UNAVAILABLE));
    EXPECT_GT(CountOnScreen(label, PURPLE), 0) << "visited, as after a click";
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}
