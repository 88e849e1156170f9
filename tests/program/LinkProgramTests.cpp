#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "dialogs/LinkTarget.h"
#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/BrowserStandIn.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF PURPLE = RGB(128, 0, 128);
const char* const homePage = defaultLinkTarget;

// The running program with a stand-in browser.
class ProgramLink : public ::testing::Test {
protected:
    // Starting the program is left to the test body, so that settings can be written first.
    void SetUp() override { ASSERT_TRUE(browser.Install()); }

    // Returns void because the ASSERT macros leave a function with a plain return.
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
        // The pixels' own offsets: a mirrored label's client x runs from the right.
        const RECT area = AreaOfColor(label, color);
        const RECT client = ScreenRectOfClient(label);
        // The middle of the coloured area: with the label at screen x 200 and colour from 10 to 50
        // within it, x is 200 + 30 = 230.
        POINT centre = {client.left + (area.left + area.right) / 2, client.top + (area.top + area.bottom) / 2};
        return centre;
    }

    std::string Opened() { return browser.Opened(); }

    CBrowserStandIn browser;
    CProgram program;
    HWND dialog = NULL;
    HWND label = NULL;
};

struct TargetCase {
    const char* name;
    DWORD type;        // 0: no setting
    std::string data;  // stored as it is, NULs included
    // Without the newline that the test appends when it compares.
    const char* opened;
};

// GoogleTest finds this overload through the argument's type and prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const TargetCase& targetCase, std::ostream* out)
{
    *out << targetCase.name;
}

class ClickOnTheLink : public ProgramLink, public ::testing::WithParamInterface<TargetCase> {};

std::string Terminated(const std::string& text)
{
    return std::string(text.c_str(), text.size() + 1);
}

// The prefix is 20 characters, so this is LINK_TARGET_SIZE - 1 characters and fills
// LINK_TARGET_SIZE bytes once terminated; one more letter goes over by a byte. It must stay above
// the table, because these objects are initialised in the order they are defined.
const std::string longest = "https://example.org/" + std::string(LINK_TARGET_SIZE - 1 - 20, 'a');

// Each rejected form opens the home page: it never reaches the shell.
const TargetCase targetCases[] = {
    {"NoSetting", 0, "", homePage},
    {"Https", REG_SZ, Terminated("https://example.org/trellwick?from=test"), "https://example.org/trellwick?from=test"},
    {"Http", REG_SZ, Terminated("http://example.org/"), "http://example.org/"},
    {"Path", REG_SZ, Terminated("C:\\windows\\system32\\notepad.exe"), homePage},
    {"OtherScheme", REG_SZ, Terminated("file:///C:/windows/system32/notepad.exe"), homePage},
    {"Empty", REG_SZ, Terminated(""), homePage},
    {"QuoteEndsTheArgument", REG_SZ, Terminated("https://example.org/\" --run=calc.exe"), homePage},
    {"SharePath", REG_SZ, Terminated("\\\\server\\share\\run.exe"), homePage},
    {"Script", REG_SZ, Terminated("javascript:alert(1)"), homePage},
    {"ExpandableString", REG_EXPAND_SZ, Terminated("https://example.org/"), homePage},
    {"OneByteTooLong", REG_SZ, Terminated(longest + "a"), homePage},
    {"NulInside", REG_SZ, std::string("https://example.org/\0C:\\run.exe", 31), "https://example.org/"},
};

}  // namespace

TEST_P(ClickOnTheLink, OpensTheSettingsWebAddressOrTheHomePageAndTurnsVisited)
{
    const TargetCase& c = GetParam();
    if (c.type) {
        // The size is passed along with the bytes, so a NUL within them does not cut the value
        // short. NulInside stores 20 characters, a NUL and 10 more, 31 bytes in all, and expects
        // the first 20 characters to open.
        ASSERT_TRUE(browser.setting.SetValue("Link Target", c.type, c.data.data(), static_cast<DWORD>(c.data.size())));
    }
    StartProgram();
    // Fatal, unlike the check after it, because the click below is aimed at the blue pixels.
    ASSERT_GT(CountOnScreen(label, BLUE), 0) << "the link is not drawn in blue";
    EXPECT_EQ(0, CountOnScreen(label, PURPLE));

    Click(LinkPoint(BLUE));
    // Compared with exactly one address and one newline, so a second address in the record would
    // fail too.
    EXPECT_EQ(std::string(c.opened) + "\n", Opened());
    Sleep(200);
    EXPECT_GT(CountOnScreen(label, PURPLE), 0) << "the link did not turn to the visited colour";
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    EXPECT_TRUE(program.IsRunning());
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    // The value of IDCANCEL; closing with OK gives 1, the value of IDOK.
    EXPECT_EQ(2, program.WaitForExit());
}

// The name function labels each instance by its case, so names in the table must be unique and
// made of characters valid in a test name.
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
    // The link still has the focus here, yet Enter must reach OK, hence exit code 1 below.
    PressKey(VK_RETURN);
    EXPECT_EQ(1, program.WaitForExit());
}

TEST_F(ProgramLink, BrowserColoursShowBeforeAndAfterTheClick)
{
    // Both colours differ from the default blue and purple, so a match cannot come from the
    // defaults.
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

struct ColorSettingCase {
    const char* name;
    DWORD type;
    std::string data;  // stored as it is, the same in both values
    // The colour expected on screen; BLUE means that the value is not taken.
    COLORREF link;
};

void PrintTo(const ColorSettingCase& colorCase, std::ostream* out)
{
    *out << colorCase.name;
}

class ColorSetting : public ProgramLink, public ::testing::WithParamInterface<ColorSettingCase> {};

// The Dword case copies this variable's four bytes. Read as a number they would be red, so a blue
// link shows that the type was refused.
const DWORD red = RGB(255, 0, 0);

// A colour value whose text the program does not take leaves the links blue.
const ColorSettingCase colorSettingCases[] = {
    {"Dword", REG_DWORD, std::string(reinterpret_cast<const char*>(&red), sizeof(red)), BLUE},
    {"TwelveBytesWithoutNul", REG_BINARY, "200,100,0050", RGB(200, 100, 50)},
    {"LongerThanTwelveBytes", REG_SZ, std::string("0255,000,000", 13), BLUE},
    {"EndsAfterTheSecondComma", REG_SZ, std::string("255,0,", 7), BLUE},
    {"RedOfMinusOne", REG_SZ, std::string("-1,0,0", 7), BLUE},
};

}  // namespace

TEST_P(ColorSetting, LinkShowsTheValuesColourOrTheDefault)
{
    const ColorSettingCase& c = GetParam();
    // The size decides two cases: "200,100,0050" is 12 bytes without a NUL and gives RGB(200, 100,
    // 50), while "0255,000,000" with its NUL is 13 bytes and leaves the link blue.
    ASSERT_TRUE(browser.colors.SetValue("Anchor Color", c.type, c.data.data(), static_cast<DWORD>(c.data.size())));
    StartProgram();
    EXPECT_GT(CountOnScreen(label, c.link), 0);
    // Where blue is the expected colour, this check would contradict the one above.
    if (c.link != BLUE) {
        EXPECT_EQ(0, CountOnScreen(label, BLUE));
    }
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Value, ColorSetting, ::testing::ValuesIn(colorSettingCases),
                         [](const ::testing::TestParamInfo<ColorSettingCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// Asks for the cursor on screen, whichever process set it, after a pause for the program to react
// to the move. If the query fails, the zeroed structure yields NULL.
HCURSOR CursorNow()
{
    Sleep(200);
    CURSORINFO cursor = {};
    // GetCursorInfo fails unless the size is filled in.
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
        // GetIconInfo makes new bitmaps that the caller must delete; the cursor itself is shared
        // and is left alone.
        DeleteObject(shared.hbmMask);
        DeleteObject(shared.hbmColor);
    }

    HWND tip = NULL;
    // Polls for up to 30 times 100 ms, about three seconds, and stops as soon as a tip is visible.
    for (int i = 0; i < 30 && !tip; ++i) {
        Sleep(100);
        tip = VisibleToolTipOf(program);
    }
    ASSERT_TRUE(tip) << "no tooltip showed";
    // The label has two tools with the same id and area: its text, then the address.
    const std::string text = TextOf(tip);
    EXPECT_TRUE(text == CurrentTestLanguage().mainLink || text == homePage) << text;
    // Beside the pointer, and mirrored with the label, so that its text reads right to left.
    RECT tipFrame;
    GetWindowRect(tip, &tipFrame);
    EXPECT_LT(abs(tipFrame.top - onLink.y), 60) << "the tip's top is " << tipFrame.top - onLink.y << " from the pointer";
    // The gap is measured from the tip's nearer side. With the pointer at 500, a tip from 380 to
    // 490 and one starting at 510 both give 10; a tip spanning the pointer gives zero or less and
    // passes.
    EXPECT_LT(tipFrame.left < onLink.x ? onLink.x - tipFrame.right : tipFrame.left - onLink.x, 60);
    EXPECT_EQ(CurrentTestLanguage().rightToLeft, (GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);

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
    EXPECT_EQ(CurrentTestLanguage().mainLink, link.Name());
    EXPECT_EQ(homePage, link.Value());
    EXPECT_EQ("Jump", link.DefaultAction());
    const long linked = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
    // The mask holds the two expected bits and three that must be clear: not focused, not visited,
    // not unavailable. Other state bits are ignored.
    EXPECT_EQ(linked, link.State() & (linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_UNAVAILABLE));
    // The link's area, not the label's: the blue text lies inside it and it is narrower than the label.
    const RECT location = link.Location();
    RECT blue = AreaOfColor(label, BLUE);
    // The pixels' own offsets: a mirrored label's client x runs from the right.
    const RECT client = ScreenRectOfClient(label);
    OffsetRect(&blue, client.left + MirroredDrawShift(label), client.top);  // where Windows draws it
    RECT both;
    UnionRect(&both, &location, &blue);
    // The union equals the location just when the blue area adds nothing to it: for a location
    // from 100 to 200, blue from 120 to 180 passes, while blue reaching 205 widens the union and
    // fails.
    EXPECT_TRUE(EqualRect(&both, &location)) << location.left << "," << location.top << " " << location.right << ","
                                             << location.bottom;
    EXPECT_LT(location.right - location.left, ScreenRectOfClient(label).right - ScreenRectOfClient(label).left);

    PressKey(VK_TAB);  // from the first tree to the link
    ASSERT_EQ(label, FocusOf(dialog));
    EXPECT_TRUE(link.State() & STATE_SYSTEM_FOCUSED);

    EXPECT_EQ(S_OK, link.DoDefaultAction());
    EXPECT_EQ(std::string(homePage) + "\n", Opened());
    Sleep(200);
    // The same mask as before the action, now with the focus from the Tab key and the visited bit
    // from the opening.
    EXPECT_EQ(linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED,
              link.State() & (linked | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_UNAVAILABLE));
    EXPECT_GT(CountOnScreen(label, PURPLE), 0) << "visited, as after a click";
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}
