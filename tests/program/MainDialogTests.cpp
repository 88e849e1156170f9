#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/fixtures/Watchdog.h"

namespace {

// The program, started and in the foreground, for one test.
class MainDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
        GetWindowRect(dialog, &startFrame);
    }

    void TypeSeason(const char* text)
    {
        HWND edit = GetDlgItem(dialog, IDC_SEASON);
        Click(CentreOf(edit));
        SendMessageA(edit, EM_SETSEL, 0, -1);
        PressKey(VK_DELETE);
        TypeText(text);
    }

    // What the number edit refuses to take from the keyboard comes in by Ctrl+V.
    // Returns the length of the text that the edit took.
    LRESULT PasteSeason(const std::string& text)
    {
        // The clipboard's calls and the messages to the program wait on
        // other processes (the program, Wine's clipboard manager): each step
        // is named, and a test stuck in one ends, saying which.
        const char* step = "the clipboard to open";
        CWatchdog stuck(200000, &step);
        stuck.AlsoEnd(program.process.hProcess);
        bool opened = false;
        for (int i = 0; i < 50 && !(opened = OpenClipboard(NULL) != FALSE); ++i)
            Sleep(100);
        if (!opened) {
            fprintf(stderr, "gave up after 5 s waiting for the clipboard to open\n");
            return -1;
        }
        step = "the clipboard to take the text";
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        const bool placed = SetClipboardData(CF_TEXT, block) != NULL;
        CloseClipboard();
        if (!placed)
            return -1;
        step = "the season's edit to be cleared";
        TypeSeason("");
        step = "Ctrl+V";
        KeyDown(VK_CONTROL);
        PressKey('V');
        KeyUp(VK_CONTROL);
        step = "the season's edit to take the paste";
        HWND edit = GetDlgItem(dialog, IDC_SEASON);
        for (int i = 0; i < 100 && TextLengthOf(edit) == 0; ++i)
            Sleep(20);
        Sleep(100);
        return TextLengthOf(edit);
    }

    // The edit answers once it has trimmed a paste to what fits, which under
    // Wine takes a while for a long one: bounded, and told when it gives up.
    static LRESULT TextLengthOf(HWND edit)
    {
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 180000, &length)) {
            fprintf(stderr, "gave up after 180 s waiting for the season's edit to take the paste\n");
            return -1;
        }
        return static_cast<LRESULT>(length);
    }

    HWND MessageBoxOfProgram(DWORD timeoutMs) { return program.WaitForOtherWindow("Trellwick", dialog, timeoutMs); }

    CProgram program;
    HWND dialog = NULL;
    RECT startFrame = {};
};

// OK closes the program, warns that the number is out of range, or (text that
// is no number) beeps and stays without a message.
enum SeasonOutcome { CLOSES, WARNS, BEEPS };

struct SeasonCase {
    const char* name;
    std::string text;
    bool pasted;  // typed otherwise
    SeasonOutcome outcome;
    SeasonOutcome underWine;
};

void PrintTo(const SeasonCase& seasonCase, std::ostream* out)
{
    *out << seasonCase.name;
}

class SeasonOnOk : public MainDialog, public ::testing::WithParamInterface<SeasonCase> {};

bool HasChildWithText(HWND parent, const char* text)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child) == text)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(MainDialog, OpensCentredWithFocusOnTheTree)
{
    RECT workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const int width = startFrame.right - startFrame.left, height = startFrame.bottom - startFrame.top;
    EXPECT_EQ((workArea.left + workArea.right) / 2 - width / 2, startFrame.left);
    EXPECT_EQ((workArea.top + workArea.bottom) / 2 - height / 2, startFrame.top);

    // The icons are checked in the dialog's own process: Wine answers WM_GETICON
    // from another process with null.
    EXPECT_EQ(GetDlgItem(dialog, IDC_FIXED_TREE), FocusOf(dialog));
    EXPECT_FALSE(GetWindowLongA(dialog, GWL_STYLE) & WS_MAXIMIZEBOX);
    EXPECT_EQ("3", TextOf(GetDlgItem(dialog, IDC_SEASON)));
}

TEST_F(MainDialog, GripResizesButNeverBelowTheStartSize)
{
    // Right to left, the grip is at the bottom-left corner and all of it mirrored.
    const bool rtl = CurrentTestLanguage().rightToLeft;
    const int outward = rtl ? -1 : 1;
    HWND grip = GetDlgItem(dialog, 0xE801);
    ASSERT_TRUE(grip);
    RECT okBefore;
    GetWindowRect(GetDlgItem(dialog, IDOK), &okBefore);

    POINT gripPoint = CentreOf(grip);
    POINT larger = {gripPoint.x + outward * 60, gripPoint.y + 40};
    ASSERT_TRUE(DragFrame(dialog, gripPoint, larger));
    RECT frame, okAfter;
    GetWindowRect(dialog, &frame);
    GetWindowRect(GetDlgItem(dialog, IDOK), &okAfter);
    // Wine may take the press a pixel from where it was made.
    const int grownX = (frame.right - frame.left) - (startFrame.right - startFrame.left);
    const int grownY = frame.bottom - startFrame.bottom;
    EXPECT_NEAR(60, grownX, 1);
    EXPECT_NEAR(40, grownY, 1);
    EXPECT_EQ(rtl ? startFrame.right : startFrame.left, rtl ? frame.right : frame.left) << "the near edge stays";
    EXPECT_EQ(okBefore.left + outward * grownX, okAfter.left);  // OK follows the far edge
    EXPECT_EQ(okBefore.top, okAfter.top);

    gripPoint = CentreOf(grip);
    POINT smaller = {gripPoint.x - outward * 200, gripPoint.y - 200};
    ASSERT_TRUE(DragFrame(dialog, gripPoint, smaller));
    GetWindowRect(dialog, &frame);
    // Wine stops a drag of the left edge a pixel short of the least width.
    EXPECT_NEAR(startFrame.right - startFrame.left, frame.right - frame.left, rtl && UnderWine() ? 1 : 0);
    EXPECT_EQ(startFrame.bottom - startFrame.top, frame.bottom - frame.top);
}

namespace {

// Each control of the main dialog and how it follows the dialog's size:
// its right edge, its left edge and its bottom edge, each with the growth or not.
struct LayoutRow {
    int id;
    bool rightFollows, leftFollows, bottomFollows;
};

const LayoutRow mainLayout[] = {
    {IDOK, true, true, false},
    {IDCANCEL, true, true, false},
    {IDC_MORE_LINKS, true, true, false},
    {IDC_FIXED_TREE, true, false, false},
    {IDC_LINK, true, true, false},
    {IDC_CHECK_LIST, true, false, false},
    {IDC_SEASON_LABEL, true, true, false},
    {IDC_SEASON, true, true, false},
    {IDC_WRAPPER_TREE, true, false, true},
    {IDC_PICTURE_BUTTON, false, false, false},  // not in the map: never moves
    {IDC_BITMAP_BUTTON, false, false, false},
};

}  // namespace

// In the dialog's own coordinates, which run from the right when it is mirrored.
TEST_F(MainDialog, GripDragMovesEveryControlAsItsLayoutRowSays)
{
    RECT before[sizeof(mainLayout) / sizeof(mainLayout[0])];
    for (size_t i = 0; i < sizeof(mainLayout) / sizeof(mainLayout[0]); ++i)
        before[i] = ClientRectOf(dialog, mainLayout[i].id);
    RECT clientBefore, clientAfter;
    GetClientRect(dialog, &clientBefore);

    POINT gripPoint = CentreOf(GetDlgItem(dialog, 0xE801));
    POINT larger = {gripPoint.x + (CurrentTestLanguage().rightToLeft ? -90 : 90), gripPoint.y + 70};
    ASSERT_TRUE(DragFrame(dialog, gripPoint, larger));
    GetClientRect(dialog, &clientAfter);
    const LONG dX = clientAfter.right - clientBefore.right, dY = clientAfter.bottom - clientBefore.bottom;
    ASSERT_GT(dX, 80);
    ASSERT_GT(dY, 60);

    for (size_t i = 0; i < sizeof(mainLayout) / sizeof(mainLayout[0]); ++i) {
        const LayoutRow& row = mainLayout[i];
        SCOPED_TRACE(::testing::Message() << "control " << row.id);
        const RECT after = ClientRectOf(dialog, row.id);
        EXPECT_EQ(before[i].left + (row.leftFollows ? dX : 0), after.left);
        EXPECT_EQ(before[i].right + (row.rightFollows ? dX : 0), after.right);
        EXPECT_EQ(before[i].top, after.top);
        EXPECT_EQ(before[i].bottom + (row.bottomFollows ? dY : 0), after.bottom);
    }
}

TEST_P(SeasonOnOk, EndsTheProgramOnlyForOneToSeven)
{
    const SeasonCase& c = GetParam();
    if (c.pasted) {
        // The edit has no horizontal scrolling: it keeps what fits its width.
        const LRESULT length = PasteSeason(c.text);
        ASSERT_GT(length, 0) << "the edit did not take the pasted text";
        ASSERT_LE(length, static_cast<LRESULT>(c.text.size()));
        if (c.text.size() < 8) {
            ASSERT_EQ(static_cast<LRESULT>(c.text.size()), length);
        }
    } else {
        TypeSeason(c.text.c_str());
    }
    PressKey(VK_RETURN);
    const SeasonOutcome outcome = UnderWine() ? c.underWine : c.outcome;
    if (outcome == CLOSES) {
        EXPECT_EQ(1, program.WaitForExit());
        return;
    }
    if (outcome == BEEPS) {
        EXPECT_FALSE(MessageBoxOfProgram(1000));
    } else {
        HWND warning = MessageBoxOfProgram(3000);
        ASSERT_TRUE(warning) << "no warning for " << c.name;
        EXPECT_TRUE(HasChildWithText(warning, CurrentTestLanguage().warning));
        EXPECT_TRUE(GetDlgItem(warning, IDOK));
        EXPECT_FALSE(GetDlgItem(warning, IDCANCEL));
        ASSERT_TRUE(WaitForForeground(warning));
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitForForeground(dialog));
    }
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(GetDlgItem(dialog, IDC_SEASON), FocusOf(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Typed, SeasonOnOk,
                         ::testing::Values(SeasonCase{"1", "1", false, CLOSES, CLOSES},
                                           SeasonCase{"7", "7", false, CLOSES, CLOSES},
                                           SeasonCase{"0", "0", false, WARNS, WARNS},
                                           SeasonCase{"8", "8", false, WARNS, WARNS},
                                           // Wine's GetDlgItemInt takes a number beyond 32 bits as one.
                                           SeasonCase{"Beyond32Bits", "4294967296", false, BEEPS, WARNS},
                                           SeasonCase{"Letters", "abc", true, BEEPS, BEEPS},
                                           SeasonCase{"Spaces", "   ", true, BEEPS, BEEPS},
                                           SeasonCase{"SignOnly", "-", true, BEEPS, BEEPS},
                                           SeasonCase{"Negative", "-3", true, WARNS, WARNS},
                                           // Cut to the digits that fit: a number out of range.
                                           SeasonCase{"Paste4000", std::string(4000, '1'), true, WARNS, WARNS}),
                         [](const ::testing::TestParamInfo<SeasonCase>& info) {
                             return std::string("Season") + info.param.name;
                         });

TEST_F(MainDialog, EmptySeasonKeepsTheDialogOpenWithoutAMessage)
{
    TypeSeason("");
    PressKey(VK_RETURN);
    EXPECT_FALSE(MessageBoxOfProgram(1000));
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(GetDlgItem(dialog, IDC_SEASON), FocusOf(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}
