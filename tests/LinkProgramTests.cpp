#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "dialogs/LinkTarget.h"
#include "res/resource.h"
#include "tests/Pixels.h"
#include "tests/ProgramDriver.h"
#include "tests/SavedKey.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF PURPLE = RGB(128, 0, 128);
const char* const homePage = defaultLinkTarget;

std::string Directory(const char* path)
{
    std::string text(path);
    return text.substr(0, text.find_last_of('\\') + 1);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, read);
    fclose(file);
    return text;
}

// The pixels of a window's client area with a colour, as a bounding box in
// client coordinates; empty when none shows.
RECT AreaOfColor(HWND window, COLORREF color)
{
    CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(window));
    RECT area = {pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) != color)
                continue;
            area.left = x < area.left ? x : area.left;
            area.top = y < area.top ? y : area.top;
            area.right = x + 1 > area.right ? x + 1 : area.right;
            area.bottom = y + 1 > area.bottom ? y + 1 : area.bottom;
        }
    }
    if (IsRectEmpty(&area))
        SetRectEmpty(&area);
    return area;
}

int CountOnScreen(HWND window, COLORREF color)
{
    return CPixels::OfScreen(ScreenRectOfClient(window)).Count(color);
}

// The running program with a stand-in browser: the shell's handlers of the
// https and http schemes start the recorder, which notes each address it
// gets. The handlers live under HKEY_CLASSES_ROOT: Wine's shell does not read
// the current user's classes.
class ProgramLink : public ::testing::Test {
protected:
    ProgramLink()
        : https(HKEY_CLASSES_ROOT, "https\\shell\\open\\command"),
          http(HKEY_CLASSES_ROOT, "http\\shell\\open\\command"),
          setting(HKEY_CURRENT_USER, "Software\\Trellwick"),
          colors(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Settings")
    {
    }

    void SetUp() override
    {
        char path[MAX_PATH], temp[MAX_PATH];
        GetModuleFileNameA(NULL, path, MAX_PATH);
        GetTempPathA(MAX_PATH, temp);
        record = std::string(temp) + "TrellwickOpened.txt";
        DeleteFileA(record.c_str());
        std::string command = "\"" + Directory(path) + "UrlRecorder.exe\" \"" + record + "\" \"%1\"";
        ASSERT_TRUE(https.SetString("", command.c_str()));
        ASSERT_TRUE(http.SetString("", command.c_str()));
        ASSERT_TRUE(setting.DeleteValue("Link Target"));
        ASSERT_TRUE(colors.DeleteValue("Anchor Color"));
        ASSERT_TRUE(colors.DeleteValue("Anchor Color Visited"));
    }
    void TearDown() override { DeleteFileA(record.c_str()); }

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

    // What the recorder was started with, once it has written it.
    std::string Opened(DWORD timeoutMs = 10000)
    {
        DWORD start = GetTickCount();
        std::string text;
        while ((text = ReadFile(record)).empty() && GetTickCount() - start < timeoutMs)
            Sleep(100);
        Sleep(300);  // a second start would write by now
        return ReadFile(record);
    }

    CSavedKey https, http, setting, colors;
    std::string record;
    CProgram program;
    HWND dialog = NULL;
    HWND label = NULL;
};

struct TargetCase {
    const char* name;
    DWORD type;        // 0: no setting
    std::string data;  // stored as it is, NULs included
    const char* opened;
};

void PrintTo(const TargetCase& targetCase, std::ostream* out)
{
    *out << targetCase.name;
}

class ClickOnTheLink : public ProgramLink, public ::testing::WithParamInterface<TargetCase> {};

std::string Terminated(const std::string& text)
{
    return std::string(text.c_str(), text.size() + 1);
}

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
        ASSERT_TRUE(setting.SetValue("Link Target", c.type, c.data.data(), static_cast<DWORD>(c.data.size())));
    }
    StartProgram();
    ASSERT_GT(CountOnScreen(label, BLUE), 0) << "the link is not drawn in blue";
    EXPECT_EQ(0, CountOnScreen(label, PURPLE));

    Click(LinkPoint(BLUE));
    EXPECT_EQ(std::string(c.opened) + "\n", Opened());
    Sleep(200);
    EXPECT_GT(CountOnScreen(label, PURPLE), 0) << "the link did not turn to the visited colour";
    EXPECT_EQ(0, CountOnScreen(label, BLUE));
    EXPECT_TRUE(program.IsRunning());
    ASSERT_TRUE(WaitForForeground(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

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
    PressKey(VK_RETURN);
    EXPECT_EQ(1, program.WaitForExit());
}

TEST_F(ProgramLink, BrowserColoursShowBeforeAndAfterTheClick)
{
    ASSERT_TRUE(colors.SetString("Anchor Color", "255,0,0"));
    ASSERT_TRUE(colors.SetString("Anchor Color Visited", "0,128,0"));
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
    COLORREF link;
};

void PrintTo(const ColorSettingCase& colorCase, std::ostream* out)
{
    *out << colorCase.name;
}

class ColorSetting : public ProgramLink, public ::testing::WithParamInterface<ColorSettingCase> {};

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
    ASSERT_TRUE(colors.SetValue("Anchor Color", c.type, c.data.data(), static_cast<DWORD>(c.data.size())));
    StartProgram();
    EXPECT_GT(CountOnScreen(label, c.link), 0);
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
