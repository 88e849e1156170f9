/*
 * Drives the running program's check list and two trees and reads the results from outside its
 * process. The fixture starts the program, looks up the three controls and then watches how the
 * program answers the trees' requests to expand or collapse. The tree tests compare those answers
 * with the state afterwards, so a refusal is seen both when it happens and in its effect. Colour
 * tests count pixels on the screen, so their items must be visible and painted. Input is handled
 * asynchronously, which is why reads follow a short sleep.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/hooks/TreeAnswers.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/RemoteControls.h"

namespace {

POINT CentreOfRect(const RECT& rect)
{
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return centre;
}

// The program, started and in the foreground, with its lists and trees.
class ListsAndTrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
        fixedTree = GetDlgItem(dialog, IDC_FIXED_TREE);
        checkList = GetDlgItem(dialog, IDC_CHECK_LIST);
        wrapperTree = GetDlgItem(dialog, IDC_WRAPPER_TREE);
        // Comes last because it needs the process and thread ids of the started program.
        // Expandings from before this point are not recorded.
        ASSERT_TRUE(treeAnswers.Watch(program.process.dwProcessId, program.process.dwThreadId));
    }
    void TearDown() override
    {
        // A test may end with the program already gone, or SetUp may have failed, and then there
        // is nothing to close.
        if (program.IsRunning()) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            EXPECT_EQ(2, program.WaitForExit());
        }
    }

    // A missing item is recorded as a failure but does not stop the test, since a function with a
    // return value cannot use ASSERT. The caller then goes on with NULL.
    HTREEITEM Item(HWND tree, const char* text)
    {
        HTREEITEM item = FindTreeItem(program.process.hProcess, tree, text);
        EXPECT_TRUE(item) << text;
        return item;
    }
    POINT TextOf(HWND tree, HTREEITEM item)
    {
        return CentreOfRect(TreeItemRect(program.process.hProcess, tree, item, true));
    }
    // Ask again after an expansion or a scroll, since the point is a position on the screen. A
    // negative x means that no button was found.
    POINT ButtonOf(HWND tree, HTREEITEM item) { return TreeItemButton(program.process.hProcess, tree, item); }

    // The tree's answers to the expandings of the item since the last call,
    // as the program gave them, request by request.
    std::string AnswersFor(HTREEITEM item)
    {
        // The click or key press returns before the program has handled it, so the record needs a
        // moment to fill.
        Sleep(300);
        // actions and answers run in parallel: entry i of one belongs to entry i of the other. At
        // most 32 requests are taken per call.
        UINT actions[32];
        LONG_PTR answers[32];
        const int count = treeAnswers.Expandings(reinterpret_cast<LONG_PTR>(item), actions, answers, 32);
        std::string seen;
        for (int i = 0; i < count; ++i) {
            // Keeps only the two direction bits and drops further flags. TVE_TOGGLE has both bits
            // set, equals neither constant alone and so comes out as "toggle".
            const UINT action = actions[i] & (TVE_COLLAPSE | TVE_EXPAND);
            seen += action == TVE_EXPAND ? "expand " : action == TVE_COLLAPSE ? "collapse " : "toggle ";
            // A tree view takes a nonzero answer to its expanding notification as a refusal. A
            // collapse answered with 1 therefore reads "collapse refused;".
            seen += answers[i] ? "refused;" : "allowed;";
        }
        // Emptied after each reading, so that the next call reports only what later input caused.
        treeAnswers.Clear();
        return seen;
    }

    // The expanded state once the program has handled what the input brought.
    bool ExpandedAfterInput(HWND tree, HTREEITEM item)
    {
        Sleep(300);
        return IsExpanded(tree, item);
    }

    CProgram program;
    HWND dialog = NULL, fixedTree = NULL, checkList = NULL, wrapperTree = NULL;
    CTreeAnswers treeAnswers;
};

}  // namespace

TEST_F(ListsAndTrees, CollapseIsRefusedForEveryInput)
{
    HTREEITEM vannick = Item(fixedTree, "Vannick");
    // Needed at the start: on a collapsed item the first click would ask for an expansion and the
    // test would prove nothing about collapsing.
    ASSERT_TRUE(IsExpanded(fixedTree, vannick));
    const POINT button = ButtonOf(fixedTree, vannick);
    ASSERT_GE(button.x, 0) << "no button found beside Vannick";

    // The answer shows the refusal as it happens; the state afterwards, that it held.
    Click(button);
    // The comparison is exact, so the click must have caused one request and no more.
    EXPECT_EQ("collapse refused;", AnswersFor(vannick)) << "minus button";
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, vannick)) << "minus button";
    Click(TextOf(fixedTree, vannick));
    // Follows at once, with no wait in between, so that the two clicks count as a double click.
    Click(TextOf(fixedTree, vannick));
    const std::string doubleClick = AnswersFor(vannick);
    // The number of requests from a double click is left open: at least one refused collapse must
    // be there, and nothing may have been allowed.
    EXPECT_NE(std::string::npos, doubleClick.find("collapse refused;")) << doubleClick;
    EXPECT_EQ(std::string::npos, doubleClick.find("allowed")) << doubleClick;
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, vannick)) << "double click";
    // The clicks above selected the item and gave the tree the focus, so the keys below act on it.
    PressKey(VK_LEFT);
    EXPECT_EQ("collapse refused;", AnswersFor(vannick)) << "left arrow";
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, vannick)) << "left arrow";
    PressKey(VK_SUBTRACT);
    EXPECT_EQ("collapse refused;", AnswersFor(vannick)) << "keypad minus";
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, vannick)) << "keypad minus";
    EXPECT_TRUE(IsExpanded(fixedTree, Item(fixedTree, "Dursk")));
}

TEST_F(ListsAndTrees, GloamersExpandsOnceAndNeverCollapsesAgain)
{
    HTREEITEM gloamers = Item(fixedTree, "Gloamers");
    ASSERT_FALSE(IsExpanded(fixedTree, gloamers));
    // Throws away anything recorded before the first click, so the next reading starts empty.
    AnswersFor(gloamers);
    Click(ButtonOf(fixedTree, gloamers));
    EXPECT_EQ("expand allowed;", AnswersFor(gloamers)) << "plus button";
    ASSERT_TRUE(ExpandedAfterInput(fixedTree, gloamers)) << "plus button";
    Click(ButtonOf(fixedTree, gloamers));
    EXPECT_EQ("collapse refused;", AnswersFor(gloamers)) << "minus button";
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, gloamers)) << "minus button";
    // Selects the item for the key press. A single click on the text must not cause a request
    // itself, or the exact comparison below would fail.
    Click(TextOf(fixedTree, gloamers));
    PressKey(VK_SUBTRACT);
    EXPECT_EQ("collapse refused;", AnswersFor(gloamers)) << "keypad minus";
    EXPECT_TRUE(ExpandedAfterInput(fixedTree, gloamers)) << "keypad minus";
}

// The counterpart of the refusals above: here the same kind of click is answered with "allowed",
// which also shows that the recording can tell the two apart.
TEST_F(ListsAndTrees, SecondTreeCollapsesFreely)
{
    HTREEITEM fennimar = Item(wrapperTree, "Fennimar");
    ASSERT_TRUE(IsExpanded(wrapperTree, fennimar));
    Click(ButtonOf(wrapperTree, fennimar));
    EXPECT_EQ("collapse allowed;", AnswersFor(fennimar));
    EXPECT_FALSE(ExpandedAfterInput(wrapperTree, fennimar));
    Click(ButtonOf(wrapperTree, fennimar));
    EXPECT_TRUE(ExpandedAfterInput(wrapperTree, fennimar));
}

TEST_F(ListsAndTrees, SecondTreeHoldsItsItemsInOrderWithTheirData)
{
    HANDLE process = program.process.hProcess;
    std::vector<std::string> roots, quillo, fennimar;
    for (HTREEITEM item : ChildrenOf(wrapperTree, TVI_ROOT))
        roots.push_back(ReadTreeItem(process, wrapperTree, item).text);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string>{"Quillo", "Fennimar"}), roots);
    HTREEITEM first = Item(wrapperTree, "Quillo"), second = Item(wrapperTree, "Fennimar");
    for (HTREEITEM item : ChildrenOf(wrapperTree, first))
        quillo.push_back(ReadTreeItem(process, wrapperTree, item).text);
    EXPECT_EQ((std::vector<std::string>{"Corvane", "Truvel", "Dovric", "Brakken"}), quillo);
    std::vector<LPARAM> data;
    for (HTREEITEM item : ChildrenOf(wrapperTree, second)) {
        RemoteTreeItem read = ReadTreeItem(process, wrapperTree, item);
        fennimar.push_back(read.text);
        // Text and data come from the same read and stay at the same index, so the value 42 below
        // belongs to "Yolwen".
        data.push_back(read.data);
    }
    EXPECT_EQ((std::vector<std::string>{"Qel", "Yolwen", "Pellisant"}), fennimar);
    EXPECT_EQ((std::vector<LPARAM>{0, 42, 0}), data);
    EXPECT_TRUE(IsExpanded(wrapperTree, second));
    // Nothing has been clicked in this test, so these are the states the program itself starts
    // with.
    EXPECT_FALSE(IsExpanded(wrapperTree, first));
}

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. GREEN is the
// half-bright one, unlike the 0x00FF00 of the list rows.
const COLORREF GREEN = 0x008000, RED = 0x0000FF, BLUE = 0xFF0000, GREY = 0xC4C4C4;
// Marks items without a colour of their own. CLR_NONE is 0xFFFFFFFF, which no RGB value can equal.
const COLORREF OWN_COLOUR = CLR_NONE;

struct ItemColour {
    const char* label;
    COLORREF colour;
};

// The labels are looked up in the first tree, although some of them also appear in the second.
const ItemColour itemColours[] = {
    {"Vannick", OWN_COLOUR}, {"Peliane", OWN_COLOUR}, {"Dursk", OWN_COLOUR}, {"Quillo", OWN_COLOUR},
    {"Sabrel", GREEN},       {"Gloamers", OWN_COLOUR}, {"Orvask", GREY},     {"Vorlie", GREY},
    {"Corvane", BLUE},       {"Zennore", RED},         {"Brakken", BLUE},
};

}  // namespace

TEST_F(ListsAndTrees, TreeItemsShowTheColoursOfTheirDataSelectedOrNot)
{
    HANDLE process = program.process.hProcess;
    // An item under a collapsed parent has no rectangle on the screen, so these are expanded
    // before any row is measured.
    for (const char* label : {"Gloamers", "Orvask", "Vorlie", "Corvane", "Zennore"})
        SendMessageA(fixedTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Item(fixedTree, label)));
    const COLORREF special[] = {GREEN, RED, BLUE, GREY};
    // The first pass clicks nothing and the second clicks each item before looking at it.
    for (bool selected : {false, true}) {
        for (const ItemColour& row : itemColours) {
            SCOPED_TRACE(::testing::Message() << row.label << (selected ? ", selected" : ""));
            HTREEITEM item = Item(fixedTree, row.label);
            // Pixels are read from the screen and the click needs a real position, so the item is
            // scrolled into view before its rectangle is taken.
            SendMessageA(fixedTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
            if (selected)
                Click(TextOf(fixedTree, item));
            Sleep(200);
            const RECT text = TreeItemRect(process, fixedTree, item, true);
            // An empty rectangle holds no pixels, and the checks for zero pixels of another colour
            // would then pass without looking at anything.
            ASSERT_LT(text.left, text.right);
            if (row.colour != OWN_COLOUR) {
                // This holds in both passes: a colour from the item's data must stay visible even
                // when the item is selected.
                EXPECT_GT(CountPixels(text, row.colour), 5);
                continue;
            }
            // The tree has the focus: a selected item shows in the highlight's text colour.
            const bool isSelected =
                SendMessageA(fixedTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_SELECTED) & TVIS_SELECTED;
            const COLORREF own = GetSysColor(isSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
            EXPECT_GT(CountPixels(text, own), 5);
            // An item without a colour of its own must show none of the four, not just lack its
            // neighbour's.
            for (COLORREF other : special)
                EXPECT_EQ(0, CountPixels(text, other));
        }
    }
}

TEST_F(ListsAndTrees, ListRowsAreRedGreenAndBlue)
{
    const COLORREF rows[] = {RED, 0x00FF00, BLUE};
    for (int row = 0; row < 3; ++row) {
        const RECT label = ListItemRect(program.process.hProcess, checkList, row, LVIR_LABEL);
        EXPECT_GT(CountPixels(label, rows[row]), 5) << "row " << row;
        // A row must also be free of the other two colours, so swapped or mixed colours fail as
        // well.
        for (int other = 0; other < 3; ++other) {
            if (other != row) {
                EXPECT_EQ(0, CountPixels(label, rows[other])) << "row " << row;
            }
        }
    }
}

TEST_F(ListsAndTrees, CheckSpreadsToTheOtherSelectedRowsUnderRealClicksAndSpace)
{
    HANDLE process = program.process.hProcess;
    Click(CentreOfRect(ListItemRect(process, checkList, 1, LVIR_LABEL)));  // the list takes the focus
    // Wine's X11 driver takes the Ctrl state of a click from the X server, which
    // never saw a Ctrl press sent with SendInput: the rows are selected by message.
    SetListItemState(process, checkList, 1, 0, LVIS_SELECTED);
    SetListItemState(process, checkList, 0, LVIS_SELECTED, LVIS_SELECTED);
    SetListItemState(process, checkList, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const POINT box0 = ListItemCheckBox(process, checkList, 0), box1 = ListItemCheckBox(process, checkList, 1);
    ASSERT_NE(-1, box0.x);
    ASSERT_NE(-1, box1.x);
    // Gives one character per row, from row 0 to row 2: "x-x" means that rows 0 and 2 are checked
    // and row 1 is not.
    auto checks = [&]() {
        Sleep(300);
        std::string marks;
        for (int row = 0; row < 3; ++row)
            marks += IsListItemChecked(checkList, row) ? 'x' : '-';
        return marks;
    };
    const DWORD apart = GetDoubleClickTime() + 100;  // single clicks, never a double click

    Click(box0);
    EXPECT_EQ("x-x", checks()) << "the selected row 2 follows row 0";
    Sleep(apart);
    Click(box0);
    EXPECT_EQ("---", checks());
    Sleep(apart);
    Click(box1);
    EXPECT_EQ("-x-", checks()) << "an unselected row toggles alone";
    // Clicking the box of row 1 must have left the selection alone, or the key press below would
    // have nothing to spread to.
    ASSERT_TRUE(IsListItemSelected(checkList, 0) && IsListItemSelected(checkList, 2));
    PressKey(VK_SPACE);  // on the focused row 2
    // Row 1 is still checked from its own click. Space checks the focused row 2 and the selected
    // row 0 follows, which gives all three.
    EXPECT_EQ("xxx", checks());
}


TEST_F(ListsAndTrees, OnlyTheBoxSpreadsTheCheckAndADoubleClickOnItSpreadsAgain)
{
    HANDLE process = program.process.hProcess;
    Click(CentreOfRect(ListItemRect(process, checkList, 1, LVIR_LABEL)));  // the list takes the focus
    const DWORD apart = GetDoubleClickTime() + 100;
    struct Case {
        const char* name;
        bool onBox;      // on the label otherwise
        bool doubleClick;
        // The mark expected on row 2. Since the clicks go to row 0, an 'x' here can only come from
        // the spreading.
        char row2;       // the other selected row, afterwards
    } cases[] = {
        {"click on the label of a selected row", false, false, '-'},
        {"double click on its label", false, true, '-'},
        // The first click spreads the new check, the second the state of that moment.
        {"double click on its box", true, true, '-'},
        {"click on its box", true, false, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the pause, the first click of a case could pair with the last click of the case
        // before and count as a double click.
        Sleep(apart);
        // Each case starts from the same state: no row checked, rows 0 and 2 selected, row 1 not.
        // The mask limits the change to the check image and the selection.
        for (int row = 0; row < 3; ++row)
            SetListItemState(process, checkList, row, 0x1000 | (row == 1 ? 0 : LVIS_SELECTED),
                             LVIS_STATEIMAGEMASK | LVIS_SELECTED);
        ASSERT_TRUE(IsListItemSelected(checkList, 0) && IsListItemSelected(checkList, 2));
        const POINT target = c.onBox ? ListItemCheckBox(process, checkList, 0)
                                     : CentreOfRect(ListItemRect(process, checkList, 0, LVIR_LABEL));
        ASSERT_NE(-1, target.x);
        Click(target);
        if (c.doubleClick)
            Click(target);
        Sleep(300);
        EXPECT_EQ(c.row2, IsListItemChecked(checkList, 2) ? 'x' : '-');
        // Row 1 is neither clicked nor selected, so its check must stay off in every case.
        EXPECT_FALSE(IsListItemChecked(checkList, 1)) << "the unselected row";
    }
}
