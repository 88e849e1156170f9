/*
 * Drives a CUiStateTable against a real dialog. SetEnabled records a wanted state and marks its
 * kind in dirtyKinds; RefreshChildWindows later carries the pending records to the controls. The
 * tests read both the table's records and the live windows, so a change that reaches only one of
 * them shows. Some write bits and text straight into the records, which then own that text and
 * have to free it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include "framework/Memory.h"
#include "framework/UiStateTable.h"
#include "tests/support/hooks/AllocationCounter.h"
#include "tests/support/standins/FailingAllocator.h"

using namespace trellwick;

namespace {

const UINT probeTemplate = 200;  // a static 10 and a push button 11
const WORD BUTTON = 11, CHECK_BOX = 12, UNLISTED = 13;
// The order here fixes the rows of the states array: states[0] is the button's record and
// states[1] the check box's. UIMAP_END closes the list.
const UiMapEntry probeMap[] = {{BUTTON, UIKIND_CHILD_WINDOW}, {CHECK_BOX, UIKIND_CHILD_WINDOW}, {UIMAP_END, 0}};

// TRUE for WM_INITDIALOG lets the dialog manager set the focus; FALSE for other messages leaves
// them to its default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

// A dialog with the probe's controls and a table registered for its children.
class UiStateTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(probeTemplate), NULL, PlainDialogProc, 0);
        ASSERT_TRUE(dialog);
        CreateWindowExA(0, "Button", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 80, 30, 60, 14, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(CHECK_BOX)), GetModuleHandleA(NULL), NULL);
        UiWindow window = {dialog, UIKIND_CHILD_WINDOW};
        ASSERT_TRUE(table.AddWindow(window));
    }
    void TearDown() override { DestroyWindow(dialog); }

    HWND Control(int id) { return GetDlgItem(dialog, id); }

    HWND dialog = NULL;
    CUiStateTable table{probeMap};
};

// The table frees the texts it owns, so they come from the program's allocator, where the
// allocation counter sees them too.
char* HeapText(const char* text)
{
    char* copy = static_cast<char*>(MemRealloc(0, strlen(text) + 1));
    strcpy(copy, text);
    return copy;
}

}  // namespace

TEST_F(UiStateTableTest, WantedStateReachesTheControlOnlyAtTheSweep)
{
    EXPECT_TRUE(table.SetEnabled(BUTTON, false, false));
    EXPECT_TRUE(IsWindowEnabled(Control(BUTTON)));
    EXPECT_EQ(UIKIND_CHILD_WINDOW, table.dirtyKinds);
    EXPECT_TRUE(table.RefreshChildWindows(false));
    EXPECT_FALSE(IsWindowEnabled(Control(BUTTON)));
    EXPECT_EQ(0, table.dirtyKinds);
    // The sweep clears the pending kind bit from the record but keeps the wanted state, against
    // which later calls are compared.
    EXPECT_EQ(UISTATE_DISABLED, table.states[0].bits);

    EXPECT_TRUE(table.SetEnabled(BUTTON, true, false));
    EXPECT_TRUE(table.RefreshChildWindows(false));
    EXPECT_TRUE(IsWindowEnabled(Control(BUTTON)));
    EXPECT_EQ(0, table.states[0].bits);
}

TEST_F(UiStateTableTest, UnchangedWantedStateMarksNothingAndTheSweepIsSkipped)
{
    table.SetEnabled(BUTTON, false, false);
    table.SetEnabled(BUTTON, false, false);
    // The repeated call leaves the first one's pending mark in place, so the change still waits
    // for its sweep.
    EXPECT_EQ(UISTATE_DISABLED | UIKIND_CHILD_WINDOW, table.states[0].bits);
    table.RefreshChildWindows(false);

    EnableWindow(Control(BUTTON), TRUE);  // behind the table's back, so a sweep would show
    EXPECT_TRUE(table.SetEnabled(BUTTON, false, false));
    EXPECT_EQ(0, table.dirtyKinds);
    EXPECT_TRUE(table.RefreshChildWindows(false));
    EXPECT_TRUE(IsWindowEnabled(Control(BUTTON)));

    // Forced, the same wanted state is applied again.
    EXPECT_TRUE(table.SetEnabled(BUTTON, false, true));
    EXPECT_EQ(UIKIND_CHILD_WINDOW, table.dirtyKinds);
    table.RefreshChildWindows(false);
    EXPECT_FALSE(IsWindowEnabled(Control(BUTTON)));
}

TEST_F(UiStateTableTest, UnlistedIdIsIgnored)
{
    EXPECT_TRUE(table.SetEnabled(UNLISTED, false, true));
    EXPECT_EQ(0, table.dirtyKinds);
    EXPECT_EQ(0, table.states[0].bits);
    EXPECT_EQ(0, table.states[1].bits);
}

TEST_F(UiStateTableTest, ForcedSweepAppliesOnlyPendingRecordsButFreesEveryOwnedText)
{
    // Disabled by hand while the record's bits say enabled: had the sweep applied that record, the
    // button would be enabled again.
    EnableWindow(Control(BUTTON), FALSE);
    // Starts after the table has its own blocks, so the zero at the end speaks of the two texts
    // alone.
    CAllocationCounter counter;
    table.states[0].bits = UISTATE_OWNS_TEXT;  // not pending
    table.states[0].text = HeapText("Never shown");
    table.states[1].bits = UISTATE_OWNS_TEXT | UISTATE_CHECKMARK | UIKIND_CHILD_WINDOW;
    table.states[1].text = HeapText("Shown");

    EXPECT_TRUE(table.RefreshChildWindows(true));
    EXPECT_FALSE(IsWindowEnabled(Control(BUTTON)));
    char text[32] = "";
    GetWindowTextA(Control(BUTTON), text, sizeof(text));
    EXPECT_STRNE("Never shown", text);
    GetWindowTextA(Control(CHECK_BOX), text, sizeof(text));
    EXPECT_STREQ("Shown", text);
    EXPECT_EQ(BST_CHECKED, SendMessageA(Control(CHECK_BOX), BM_GETCHECK, 0, 0));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(nullptr, table.states[row].text);
        EXPECT_FALSE(table.states[row].bits & (UISTATE_OWNS_TEXT | UIKIND_CHILD_WINDOW));
    }
    EXPECT_EQ(0u, counter.LiveBlocks()) << "the texts are freed, not only forgotten";
}

TEST_F(UiStateTableTest, EachApplicationSetsTheCheckStateAndTheDefaultButton)
{
    struct Case {
        WORD bits;
        LRESULT check;
    } cases[] = {
        {UISTATE_CHECKMARK, BST_CHECKED},
        {UISTATE_CHECKMARK_ALT, BST_CHECKED},
        {UISTATE_CHECKMARK | UISTATE_INDETERMINATE, BST_CHECKED},
        {UISTATE_INDETERMINATE, BST_INDETERMINATE},
        {0, BST_UNCHECKED},
    };
    // Only a three-state button can report BST_INDETERMINATE. In the cases above a check mark wins
    // over it when both bits are set.
    SetWindowLongPtrA(Control(CHECK_BOX), GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_AUTO3STATE);
    for (const Case& c : cases) {
        UiState state = {c.bits, 0};
        table.ApplyToChild(CHECK_BOX, state, dialog);
        EXPECT_EQ(c.check, SendMessageA(Control(CHECK_BOX), BM_GETCHECK, 0, 0)) << std::hex << c.bits;
    }

    // The button is made the default both in the dialog's record and in its own style, so the test
    // sees both move away from it.
    SendMessageA(dialog, DM_SETDEFID, BUTTON, 0);
    SendMessageA(Control(BUTTON), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    UiState makeDefault = {UISTATE_DEFAULT, 0};
    table.ApplyToChild(CHECK_BOX, makeDefault, dialog);
    EXPECT_EQ(MAKELONG(CHECK_BOX, DC_HASDEFID), SendMessageA(dialog, DM_GETDEFID, 0, 0));
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(Control(BUTTON), GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(UiStateTableTest, WindowOfAnotherKindIsNeverTouched)
{
    CUiStateTable other(probeMap);
    // The map lists its controls under UIKIND_CHILD_WINDOW, so even a forced sweep passes over a
    // window registered as another kind.
    UiWindow menuKind = {dialog, 0x0001};
    other.AddWindow(menuKind);
    other.SetEnabled(BUTTON, false, true);
    EXPECT_TRUE(other.RefreshChildWindows(true));
    EXPECT_TRUE(IsWindowEnabled(Control(BUTTON)));
}

TEST(UiStateTable, WithoutMemoryForItsStatesEveryOperationFails)
{
    // Declared before the table, so that the constructor's own allocation already fails.
    CFailingAllocator failing;
    CUiStateTable table(probeMap);
    EXPECT_EQ(nullptr, table.states);
    EXPECT_FALSE(table.SetEnabled(BUTTON, false, false));
    EXPECT_TRUE(table.RefreshChildWindows(false));  // skipped: nothing is pending
    // Forcing passes the nothing-pending shortcut, and the sweep then fails for want of records.
    EXPECT_FALSE(table.RefreshChildWindows(true));
}

TEST(UiStateTable, DestructionFreesEveryBlockAndTheTextsNoSweepShowed)
{
    CAllocationCounter counter;
    {
        CUiStateTable table(probeMap);
        // No sweep runs here, so the entry needs no real window.
        UiWindow window = {NULL, UIKIND_CHILD_WINDOW};
        ASSERT_TRUE(table.AddWindow(window));
        table.states[1].bits = UISTATE_OWNS_TEXT;
        table.states[1].text = HeapText("Never swept");
        EXPECT_EQ(3u, counter.LiveBlocks()) << "the records, the window array and the text";
    }
    EXPECT_EQ(0u, counter.LiveBlocks());
}
