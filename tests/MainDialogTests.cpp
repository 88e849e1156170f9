#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "res/resource.h"
#include "tests/ProgramDriver.h"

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

    HWND MessageBoxOfProgram(DWORD timeoutMs) { return program.WaitForOtherWindow("Trellwick", dialog, timeoutMs); }

    CProgram program;
    HWND dialog = NULL;
    RECT startFrame = {};
};

struct SeasonCase {
    const char* typed;
    bool accepted;
};

void PrintTo(const SeasonCase& seasonCase, std::ostream* out)
{
    *out << '"' << seasonCase.typed << '"';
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
    HWND grip = GetDlgItem(dialog, 0xE801);
    ASSERT_TRUE(grip);
    RECT okBefore;
    GetWindowRect(GetDlgItem(dialog, IDOK), &okBefore);

    POINT gripPoint = CentreOf(grip);
    POINT larger = {gripPoint.x + 60, gripPoint.y + 40};
    ASSERT_TRUE(DragFrame(dialog, gripPoint, larger));
    RECT frame, okAfter;
    GetWindowRect(dialog, &frame);
    GetWindowRect(GetDlgItem(dialog, IDOK), &okAfter);
    // Wine may take the press a pixel from where it was made.
    const int grownX = frame.right - startFrame.right, grownY = frame.bottom - startFrame.bottom;
    EXPECT_NEAR(60, grownX, 1);
    EXPECT_NEAR(40, grownY, 1);
    EXPECT_EQ(startFrame.left, frame.left);
    EXPECT_EQ(okBefore.left + grownX, okAfter.left);  // OK follows the right edge
    EXPECT_EQ(okBefore.top, okAfter.top);

    gripPoint = CentreOf(grip);
    POINT smaller = {gripPoint.x - 200, gripPoint.y - 200};
    ASSERT_TRUE(DragFrame(dialog, gripPoint, smaller));
    GetWindowRect(dialog, &frame);
    EXPECT_EQ(startFrame.right - startFrame.left, frame.right - frame.left);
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

RECT ClientRectOf(HWND dialog, int id)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

TEST_F(MainDialog, GripDragMovesEveryControlAsItsLayoutRowSays)
{
    RECT before[sizeof(mainLayout) / sizeof(mainLayout[0])];
    for (size_t i = 0; i < sizeof(mainLayout) / sizeof(mainLayout[0]); ++i)
        before[i] = ClientRectOf(dialog, mainLayout[i].id);
    RECT clientBefore, clientAfter;
    GetClientRect(dialog, &clientBefore);

    POINT gripPoint = CentreOf(GetDlgItem(dialog, 0xE801));
    POINT larger = {gripPoint.x + 90, gripPoint.y + 70};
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
    TypeSeason(GetParam().typed);
    PressKey(VK_RETURN);
    if (GetParam().accepted) {
        EXPECT_EQ(1, program.WaitForExit());
        return;
    }
    HWND warning = MessageBoxOfProgram(3000);
    ASSERT_TRUE(warning) << "no warning for " << GetParam().typed;
    EXPECT_TRUE(HasChildWithText(warning, "Enter a number between 1 and 7"));
    EXPECT_TRUE(GetDlgItem(warning, IDOK));
    EXPECT_FALSE(GetDlgItem(warning, IDCANCEL));
    ASSERT_TRUE(WaitForForeground(warning));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForForeground(dialog));
    EXPECT_TRUE(program.IsRunning());
    EXPECT_EQ(GetDlgItem(dialog, IDC_SEASON), FocusOf(dialog));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(2, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Typed, SeasonOnOk,
                         ::testing::Values(SeasonCase{"1", true}, SeasonCase{"7", true}, SeasonCase{"0", false},
                                           SeasonCase{"8", false}),
                         [](const ::testing::TestParamInfo<SeasonCase>& info) {
                             return std::string("Season") + info.param.typed;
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
