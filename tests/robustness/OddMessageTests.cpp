#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "tests/support/fixtures/MainDialogFixture.h"

using namespace trellwick;

// Messages at odd times for the main dialog: before its layout exists, for
// controls that do not exist or are being destroyed, and the dialog's own
// last message while one of its handlers still runs.

namespace {

class OddMessages : public CMainDialogFixture {
protected:
    RECT Place(int id)
    {
        RECT r = {};
        GetWindowRect(GetDlgItem(dialog.hwnd, id), &r);
        MapWindowPoints(NULL, dialog.hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The dialog procedure's answer and the message result it left.
    struct Answer {
        LRESULT returned;
        LONG_PTR result;
    };
    Answer Send(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        SetWindowLongPtrA(dialog.hwnd, DWLP_MSGRESULT, 0x5A5A);
        DLGPROC procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog.hwnd, DWLP_DLGPROC));
        Answer answer = {procedure(dialog.hwnd, msg, wParam, lParam), GetWindowLongPtrA(dialog.hwnd, DWLP_MSGRESULT)};
        return answer;
    }

    HWND DeadWindow()
    {
        HWND window = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, dialog.hwnd, NULL, NULL, NULL);
        DestroyWindow(window);
        return window;
    }

};

}  // namespace

TEST_F(OddMessages, SizeBeforeTheLayoutExistsMovesNothing)
{
    // A layout engine without items, as the dialog's is until WM_INITDIALOG.
    CLayoutEngine early;
    const RECT ok = Place(IDOK);
    LRESULT result = 1;
    EXPECT_TRUE(early.RouteMessage(dialog.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 900), result, 0));
    EXPECT_EQ(0, result);
    const RECT after = Place(IDOK);
    EXPECT_TRUE(EqualRect(&ok, &after));
    MINMAXINFO info = {};
    info.ptMinTrackSize.x = 7;
    EXPECT_TRUE(early.RouteMessage(dialog.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), result, 0));
    EXPECT_EQ(7, info.ptMinTrackSize.x);  // no minimum recorded yet
}

TEST_F(OddMessages, SecondInitLayoutKeepsOneGripAndTheLayoutWorking)
{
    const RECT ok = Place(IDOK);
    dialog.InitLayout(true, true, WS_CLIPCHILDREN);
    int grips = 0;
    for (HWND child = GetWindow(dialog.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        grips += GetDlgCtrlID(child) == GRIP_CONTROL_ID;
    EXPECT_EQ(1, grips);
    // The grip and one item for each control row of the map, however many it has.
    int rows = 0;
    for (const LayoutEntry* row = CDemoDialog::layoutMap; row->id != -1 || row->flags != 0; ++row)
        rows += row->id != -1;
    ASSERT_EQ(1 + rows, dialog.items.Count());
    dialog.ApplyLayout(dialog.initialClient.cx + 50, dialog.initialClient.cy);
    EXPECT_EQ(ok.left + 50, Place(IDOK).left);
}

TEST_F(OddMessages, NotificationsForUnknownOrDeadControlsAreAnsweredWithoutThem)
{
    HWND dead = DeadWindow();
    NMHDR header = {NULL, 4242, static_cast<UINT>(NM_CLICK)};
    Answer a = Send(WM_NOTIFY, 4242, reinterpret_cast<LPARAM>(&header));
    EXPECT_FALSE(a.returned);  // no child: not handled
    EXPECT_EQ(0x5A5A, a.result);
    header.hwndFrom = dead;
    a = Send(WM_NOTIFY, 4242, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(a.returned);  // reflected to a window that is gone: its reply is 0
    EXPECT_EQ(0, a.result);
    // A custom-draw request naming no known control: declined by the dialog's
    // hook, reflected to the sender.
    NMCUSTOMDRAW draw = {};
    draw.hdr.hwndFrom = dead;
    draw.hdr.idFrom = 4242;
    draw.hdr.code = static_cast<UINT>(NM_CUSTOMDRAW);
    draw.dwDrawStage = CDDS_PREPAINT;
    a = Send(WM_NOTIFY, 4242, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(0, a.result);
    a = Send(WM_COMMAND, MAKEWPARAM(4242, BN_CLICKED), reinterpret_cast<LPARAM>(dead));
    EXPECT_EQ(0, a.result);
    a = Send(WM_COMMAND, MAKEWPARAM(4242, 0), 0);  // a menu or an accelerator
    EXPECT_FALSE(a.returned);
}

TEST_F(OddMessages, OwnerDrawForAMissingControlIsNotReflected)
{
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = 4242;
    Answer a = Send(WM_DRAWITEM, 4242, reinterpret_cast<LPARAM>(&draw));
    EXPECT_FALSE(a.returned);
    draw.hwndItem = DeadWindow();
    a = Send(WM_DRAWITEM, 4242, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(0, a.result);
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_BUTTON;
    measure.CtlID = 4242;
    a = Send(WM_MEASUREITEM, 4242, reinterpret_cast<LPARAM>(&measure));
    EXPECT_FALSE(a.returned);
    EXPECT_EQ(0u, measure.itemHeight);
}

namespace {

// While the dialog is destroyed, every child is named in a notification to
// the dialog on its WM_DESTROY and again on its WM_NCDESTROY, before its own
// procedure sees them; when the dialog's last message comes, every child is
// gone and is named once more.
HWND destroyedDialog;
std::vector<HWND> children;
std::set<std::pair<HWND, UINT> > notified;  // the hook may see a message more than once

LRESULT CALLBACK NameDyingChildren(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && (message->message == WM_DESTROY || message->message == WM_NCDESTROY)) {
        if (GetParent(message->hwnd) == destroyedDialog &&
            notified.insert(std::make_pair(message->hwnd, message->message)).second) {
            NMHDR header = {message->hwnd, 4242, static_cast<UINT>(NM_CLICK)};
            SendMessageA(destroyedDialog, WM_NOTIFY, 4242, reinterpret_cast<LPARAM>(&header));
            // An id of no command entry: the dialog's own commands would end it or open the links dialog.
            SendMessageA(destroyedDialog, WM_COMMAND, MAKEWPARAM(4242, BN_CLICKED), reinterpret_cast<LPARAM>(message->hwnd));
            SendMessageA(destroyedDialog, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(message->hwnd));
        } else if (message->hwnd == destroyedDialog && message->message == WM_NCDESTROY) {
            for (HWND child : children) {
                NMHDR header = {child, 4242, static_cast<UINT>(NM_CLICK)};
                SendMessageA(destroyedDialog, WM_NOTIFY, 4242, reinterpret_cast<LPARAM>(&header));
                SendMessageA(destroyedDialog, WM_COMMAND, MAKEWPARAM(4242, BN_CLICKED), reinterpret_cast<LPARAM>(child));
            }
        }
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

TEST_F(OddMessages, NotificationsForControlsBeingDestroyedReachThemOrNothing)
{
    destroyedDialog = dialog.hwnd;
    children.clear();
    notified.clear();
    for (HWND child = GetWindow(dialog.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, NameDyingChildren, NULL, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    DestroyWindow(dialog.hwnd);
    UnhookWindowsHookEx(hook);
    for (HWND child : children) {
        EXPECT_TRUE(notified.count(std::make_pair(child, static_cast<UINT>(WM_DESTROY)))) << child;
        EXPECT_TRUE(notified.count(std::make_pair(child, static_cast<UINT>(WM_NCDESTROY)))) << child;
    }
    EXPECT_EQ(NULL, dialog.hwnd);
    for (CWindowObject* control : std::vector<CWindowObject*>{&dialog.fixedTree, &dialog.pictureButton, &dialog.link,
                                                              &dialog.checkList, &dialog.wrapperTree,
                                                              &dialog.bitmapButton})
        EXPECT_EQ(NULL, control->hwnd);
}

TEST_F(OddMessages, OkDestroysTheDialogWhileItsHandlerRuns)
{
    SetDlgItemTextA(dialog.hwnd, IDC_SEASON, "4");
    HWND window = dialog.hwnd;
    const BOOL handledBefore = dialog.handled;
    // The handler's window goes in the middle of it: its last message
    // unbinds the object, and the message result goes nowhere.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(NULL, dialog.hwnd);
    EXPECT_EQ(NULL, dialog.link.hwnd);
    EXPECT_EQ(NULL, dialog.bitmapButton.hwnd);
    EXPECT_EQ(handledBefore, dialog.handled);
    EXPECT_EQ(4, dialog.season);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(1u, msg.wParam);
}
