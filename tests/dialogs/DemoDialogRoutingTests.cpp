/*
 * Sends the main dialog the notifications, commands and colour requests its controls would send,
 * and checks who answers: the dialog, the control's object, or the control's own procedure. A
 * message that the dialog passes back to the control arrives as its number plus 0x2000. Recorders
 * placed before or behind the control's object note those numbers; being window procedures, they
 * find their data through globals. The later tests work on the check list itself, where a check on
 * one selected row spreads to the others.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string.h>

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "tests/support/fixtures/MainDialogFixture.h"

using namespace trellwick;

namespace {

// Reflected numbers that reach a control, seen by a procedure put in front of
// whatever handles the control (its object's thunk, or the control's own).
struct CReflectedRecorder {
    std::vector<UINT> seen;
    WNDPROC next = NULL;
    LRESULT reply = 0;
    // When true, a reflected message ends here with reply as its answer, and the control never
    // sees it.
    bool replies = false;
};
CReflectedRecorder* recorders[2];
HWND recorded[2];

LRESULT CALLBACK RecordReflected(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A window other than the first slot's is taken for the second's, so this procedure may stand
    // only in front of windows entered in recorded.
    CReflectedRecorder& recorder = *recorders[hwnd == recorded[0] ? 0 : 1];
    if (msg >= 0x2000 && msg < 0x3000) {
        recorder.seen.push_back(msg);
        if (recorder.replies)
            return recorder.reply;
    }
    return CallWindowProcA(recorder.next, hwnd, msg, wParam, lParam);
}

class DemoDialogRouting : public CMainDialogFixture {
protected:
    // The recorders live as long as the fixture: the controls' last messages
    // pass through them when TearDown destroys the dialog.
    CReflectedRecorder& Record(int slot, int id)
    {
        CReflectedRecorder& recorder = recorderSlots[slot];
        recorders[slot] = &recorder;
        // The slot is filled before the procedure is exchanged, since a message that arrives
        // afterwards is looked up by these globals.
        recorded[slot] = GetDlgItem(dialog.hwnd, id);
        recorder.next = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(recorded[slot], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordReflected)));
        return recorder;
    }

    // The dialog's answer to a notification from one of its controls, as the
    // sender reads it.
    LRESULT Notify(int id, NMHDR& header)
    {
        // The caller sets only the code. The header must be the first member of the larger
        // notification record, because the receiver takes its address for that of the whole
        // record.
        header.hwndFrom = GetDlgItem(dialog.hwnd, id);
        header.idFrom = id;
        return SendMessageA(dialog.hwnd, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    CReflectedRecorder recorderSlots[2];
};

struct ExpandingCase {
    int tree;
    UINT code;
    UINT action;
    LRESULT refused;
};

const ExpandingCase expandingCases[] = {
    {IDC_FIXED_TREE, TVN_ITEMEXPANDINGA, TVE_COLLAPSE, 1},
    {IDC_FIXED_TREE, TVN_ITEMEXPANDINGA, TVE_TOGGLE, 1},
    {IDC_FIXED_TREE, TVN_ITEMEXPANDINGA, TVE_EXPAND, 0},
    {IDC_FIXED_TREE, TVN_ITEMEXPANDINGW, TVE_COLLAPSE, 0},  // only the ANSI code is compared
    {IDC_WRAPPER_TREE, TVN_ITEMEXPANDINGA, TVE_COLLAPSE, 0},
};

}  // namespace

TEST_F(DemoDialogRouting, FixedTreeRefusesCollapseAndToggleThroughTheDialog)
{
    for (const ExpandingCase& row : expandingCases) {
        // All other fields stay zero, so the answer can depend only on the sender, the code and
        // the action; no item of the tree is touched.
        NMTREEVIEWA record = {};
        record.hdr.code = row.code;
        record.action = row.action;
        EXPECT_EQ(row.refused, Notify(row.tree, record.hdr))
            << "tree " << row.tree << " code " << static_cast<int>(row.code) << " action " << row.action;
    }
}

TEST_F(DemoDialogRouting, CustomDrawColoursTheListInTheDialogAndTheTreeInTheTree)
{
    CReflectedRecorder& tree = Record(0, IDC_FIXED_TREE);
    CReflectedRecorder& list = Record(1, IDC_CHECK_LIST);

    NMLVCUSTOMDRAW row = {};
    row.nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    row.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, Notify(IDC_CHECK_LIST, row.nmcd.hdr));
    // The first three rows get red, green and blue, as a COLORREF has red in its lowest byte. The
    // fourth value is the one put into clrText beforehand, so row 3 must be left as it was.
    const COLORREF listColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
    for (DWORD index = 0; index < 4; ++index) {
        row.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        row.nmcd.dwItemSpec = index;
        row.nmcd.lItemlParam = 2;  // the list colours by position, not by data
        row.clrText = 0x123456;
        EXPECT_EQ(CDRF_DODEFAULT, Notify(IDC_CHECK_LIST, row.nmcd.hdr));
        EXPECT_EQ(listColours[index], row.clrText) << "row " << index;
    }
    EXPECT_TRUE(list.seen.empty());  // answered by the dialog, never reflected

    NMTVCUSTOMDRAW item = {};
    item.nmcd.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    item.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, Notify(IDC_FIXED_TREE, item.nmcd.hdr));
    // Here the item's data picks the colour: 1 to 4 have one each, while 0 and 5 keep the preset
    // 0x123456.
    const COLORREF treeColours[] = {0x123456, 0x008000, 0x0000FF, 0xFF0000, 0xC4C4C4, 0x123456};
    for (LPARAM data = 0; data < 6; ++data) {
        item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        item.nmcd.dwItemSpec = 0;
        item.nmcd.lItemlParam = data;
        item.nmcd.uItemState = CDIS_SELECTED | CDIS_FOCUS;  // not consulted
        item.clrText = 0x123456;
        EXPECT_EQ(CDRF_DODEFAULT, Notify(IDC_FIXED_TREE, item.nmcd.hdr));
        EXPECT_EQ(treeColours[data], item.clrText) << "item data " << data;
    }
    // One pre-paint for the whole tree and six for its items make 7.
    const std::vector<UINT> reflectedSeven(7, WM_NOTIFY + 0x2000);
    EXPECT_EQ(reflectedSeven, tree.seen);  // the declined pre-paints went on to the tree

    // A stage that the dialog's hook answers itself is not reflected.
    tree.seen.clear();
    item.nmcd.dwDrawStage = CDDS_PREERASE;
    EXPECT_EQ(0, Notify(IDC_FIXED_TREE, item.nmcd.hdr));
    EXPECT_TRUE(tree.seen.empty());

    // The wrapper tree's own procedure answers its reflected pre-paint: default drawing.
    item.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(CDRF_DODEFAULT, Notify(IDC_WRAPPER_TREE, item.nmcd.hdr));
}

TEST_F(DemoDialogRouting, CommandOfAControlWithoutAnObjectIsReflectedAndItsReplyReturned)
{
    CReflectedRecorder& edit = Record(0, IDC_SEASON);
    edit.replies = true;
    edit.reply = 0x4321;
    HWND season = GetDlgItem(dialog.hwnd, IDC_SEASON);

    LRESULT result = 0;
    // Called directly and not by SendMessage, to see both whether the message counts as handled
    // and what its result is.
    ASSERT_TRUE(dialog.RouteMessage(dialog.hwnd, WM_COMMAND, MAKEWPARAM(IDC_SEASON, EN_CHANGE),
                                    reinterpret_cast<LPARAM>(season), result, 0));
    EXPECT_EQ(0x4321, result);
    EXPECT_EQ(std::vector<UINT>(1, WM_COMMAND + 0x2000), edit.seen);

    // A menu command or an accelerator names no control: not reflected, not handled.
    edit.seen.clear();
    // The low word still holds the edit's identifier, so a route chosen by identifier alone would
    // reflect these too; the zero lParam has to decide.
    EXPECT_FALSE(dialog.RouteMessage(dialog.hwnd, WM_COMMAND, MAKEWPARAM(IDC_SEASON, 0), 0, result, 0));
    EXPECT_FALSE(dialog.RouteMessage(dialog.hwnd, WM_COMMAND, MAKEWPARAM(IDC_SEASON, 1), 0, result, 0));
    EXPECT_TRUE(edit.seen.empty());
}

namespace {

// Reflected numbers that get past a control object to the control's own
// procedure, seen by a procedure put in the object's place of the previous one.
std::vector<UINT> reachedOwnProcedure;
WNDPROC ownProcedure;

LRESULT CALLBACK RecordOwnProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= 0x2000 && msg < 0x3000)
        reachedOwnProcedure.push_back(msg);
    return CallWindowProcA(ownProcedure, hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(DemoDialogRouting, ReflectedMessagesNoEntryTakesStopAtTheTreeAndThePictureButton)
{
    CControlWindow* objects[] = {&dialog.fixedTree, &dialog.pictureButton};
    for (CControlWindow* object : objects) {
        HWND control = object->hwnd;
        SCOPED_TRACE(GetDlgCtrlID(control));
        // The object stays the window's first procedure and passes on through prevProc what it
        // does not take, so the recorder sees just what got past it. One ownProcedure serves both
        // rounds: prevProc must be restored before the next round overwrites it, or the first
        // object would forward to the second control's procedure.
        ownProcedure = object->prevProc;
        object->prevProc = RecordOwnProcedure;
        reachedOwnProcedure.clear();
        HDC dc = GetDC(control);
        for (UINT msg : {static_cast<UINT>(WM_CTLCOLORSTATIC), static_cast<UINT>(WM_CTLCOLORBTN)}) {
            // The default's answer, which the control's own procedure would not give for the reflected number.
            const LRESULT plain = DefWindowProcA(control, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
            EXPECT_EQ(plain, SendMessageA(dialog.hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        }
        NMHDR header = {control, static_cast<UINT_PTR>(GetDlgCtrlID(control)), static_cast<UINT>(NM_CLICK)};
        EXPECT_EQ(0, SendMessageA(dialog.hwnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)));
        ReleaseDC(control, dc);
        object->prevProc = ownProcedure;
        EXPECT_TRUE(reachedOwnProcedure.empty()) << reachedOwnProcedure.size() << " reached the control's own procedure";
    }
}

TEST_F(DemoDialogRouting, LoadingAgainAttachesNothingNew)
{
    const HWND trees[] = {dialog.fixedTree.hwnd, dialog.checkList.hwnd, dialog.wrapperTree.hwnd};
    EXPECT_EQ(GetDlgItem(dialog.hwnd, IDC_FIXED_TREE), trees[0]);
    EXPECT_EQ(GetDlgItem(dialog.hwnd, IDC_CHECK_LIST), trees[1]);
    EXPECT_EQ(GetDlgItem(dialog.hwnd, IDC_WRAPPER_TREE), trees[2]);
    // Attaching a second time would put a new procedure on the window, so an unchanged address
    // shows that the object was left alone.
    const LONG_PTR procedure = GetWindowLongPtrA(trees[0], GWLP_WNDPROC);
    EXPECT_TRUE(dialog.ExchangeData(false, -1));
    EXPECT_EQ(procedure, GetWindowLongPtrA(trees[0], GWLP_WNDPROC));
    EXPECT_EQ(static_cast<LRESULT>(CHECKLIST_EX_STYLES),
              SendMessageA(trees[1], LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

namespace {

void SetRowState(HWND list, int row, UINT state, UINT mask)
{
    LVITEMA item = {};
    // Bits 12 to 15 of the state hold the number of the check box image: 0x1000 is unchecked and
    // 0x2000 checked. Only the bits in mask change, so selection and check can be set apart.
    item.state = state;
    item.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

std::string Checks(HWND list)
{
    std::string checks;
    for (int row = 0; row < 3; ++row)
        checks += (SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) == 2 ? 'x' : '-';
    return checks;
}

}  // namespace

TEST_F(DemoDialogRouting, CheckSpreadsFromASelectedRowOnly)
{
    HWND list = dialog.checkList.hwnd;
    SetRowState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    SetRowState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The call gives the other selected rows the opposite of the present state of the row passed
    // in, as that row is still to be toggled. Row 0 is unchecked, so row 2 is checked; with row 0
    // checked, the second call clears row 2. Row 1 is not selected and stays as it is.
    dialog.checkList.SpreadCheckToSelection(0);
    EXPECT_EQ("--x", Checks(list));  // row 0 itself is left to the list view
    SetRowState(list, 0, 0x2000, LVIS_STATEIMAGEMASK);
    dialog.checkList.SpreadCheckToSelection(0);
    EXPECT_EQ("x--", Checks(list));
    dialog.checkList.SpreadCheckToSelection(1);  // not selected
    EXPECT_EQ("x--", Checks(list));
}

namespace {

// Ctrl as this thread sees it (GetKeyState), for the life of the object.
class CCtrlHeld {
public:
    CCtrlHeld()
    {
        // GetKeyState reads this thread's table of 256 keys, where the bit 0x80 means held down.
        // The whole table is saved, and the destructor puts it back even when an assertion leaves
        // the test early.
        GetKeyboardState(saved);
        BYTE held[256];
        memcpy(held, saved, sizeof(held));
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        SetKeyboardState(held);
    }
    ~CCtrlHeld() { SetKeyboardState(saved); }

private:
    BYTE saved[256];
};

LPARAM PointOfCheckBox(HWND list, int row)
{
    RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    // Tries points from 2 to 41 pixels right of the row's edge until the list view itself says
    // that one is on the box; -1 means none was.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit = {};
        hit.pt.x = x + 2;
        hit.pt.y = (bounds.top + bounds.bottom) / 2;
        if (SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == row && hit.flags == LVHT_ONITEMSTATEICON)
            return MAKELPARAM(hit.pt.x, hit.pt.y);
    }
    return -1;
}

}  // namespace

TEST_F(DemoDialogRouting, WithCtrlHeldNeitherAClickNorSpaceSpreads)
{
    HWND list = dialog.checkList.hwnd;
    SetRowState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    SetRowState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const LPARAM box0 = PointOfCheckBox(list, 0);
    ASSERT_NE(-1, box0);
    CCtrlHeld ctrl;
    // Ctrl is stated twice, in MK_CONTROL and in the thread's key table, so it is seen whichever
    // of the two is asked.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, box0);
    SendMessageA(list, WM_LBUTTONUP, MK_CONTROL, box0);
    EXPECT_EQ("x--", Checks(list)) << "the list view toggles row 0 alone";
    // Row 0 is cleared again, so a check there after the key could only come from spreading.
    SetRowState(list, 0, 0x1000, LVIS_STATEIMAGEMASK);
    SendMessageA(list, WM_KEYDOWN, VK_SPACE, 0);  // on the focused row 2, still unchecked
    SendMessageA(list, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ('-', Checks(list)[0]);
}

TEST_F(DemoDialogRouting, OnlySpaceSpreadsACheckToTheSelectionAndNoOtherKeyChangesABox)
{
    HWND list = dialog.checkList.hwnd;
    const WPARAM keys[] = {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_NEXT, VK_PRIOR, 'A', 'Z', VK_RETURN,
                           VK_TAB, VK_SPACE};
    for (WPARAM key : keys) {
        SCOPED_TRACE(::testing::Message() << "key 0x" << std::hex << key);
        // An earlier key may have moved the selection or the focus, so each round sets up the
        // boxes and all three rows afresh.
        for (int row = 0; row < 3; ++row)
            SetRowState(list, row, 0x1000, LVIS_STATEIMAGEMASK);  // unchecked
        SetRowState(list, 1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        SetRowState(list, 0, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED);
        SetRowState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessageA(list, WM_KEYDOWN, key, 0);
        SendMessageA(list, WM_KEYUP, key, 0);
        // Space checks the focused row 2, and row 0 with it; any other key no box.
        EXPECT_EQ(key == VK_SPACE ? "x-x" : "---", Checks(list));
    }
}
