#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "app/AppState.h"
#include "framework/DialogObject.h"
#include "framework/MemoryHooks.h"
#include "framework/MessageMap.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

namespace {

const UINT probeTemplate = 200;
const int destroyCommand = 11;

// A dialog whose map answers a few messages the way the program's dialogs do.
class CProbeDialog : public CDialogObject {
public:
    explicit CProbeDialog(UINT templateId = probeTemplate) : CDialogObject(templateId) {}

    BOOL RouteMessage(HWND routedHwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        if (messages.empty())
            firstRoutedHwnd = routedHwnd;
        messages.push_back(msg);
        if (msg == WM_INITDIALOG) {
            initParam = lParam;
            ownerAtInit = GetWindow(hwnd, GW_OWNER);
            if (endModalWith != 0)
                EndDialog(hwnd, endModalWith);
            result = TRUE;
            return TRUE;
        }
        if (msg == WM_CTLCOLORSTATIC) {
            result = reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH));
            return TRUE;
        }
        if (msg == WM_NOTIFY) {
            result = 42;
            return TRUE;
        }
        if (IsCommand(msg, wParam, destroyCommand)) {
            DestroyWindow(hwnd);
            hwndAfterDestroy = hwnd;
            result = 0;
            return TRUE;
        }
        return FALSE;
    }

    void OnLastMessage(HWND lastHwnd) override { lastMessageHandles.push_back(lastHwnd); }

    std::vector<UINT> messages;
    std::vector<HWND> lastMessageHandles;
    HWND firstRoutedHwnd = 0;
    HWND hwndAfterDestroy = reinterpret_cast<HWND>(-1);
    HWND ownerAtInit = 0;
    LPARAM initParam = 0;
    INT_PTR endModalWith = 0;
};

DLGPROC DialogProcedureOf(HWND dialog)
{
    return reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
}

}  // namespace

TEST(DialogObject, FirstMessageBindsTheObjectThroughItsThunk)
{
    CProbeDialog dialog;
    HWND window = dialog.CreateModeless(NULL, 1234);
    ASSERT_TRUE(window);
    EXPECT_EQ(window, dialog.hwnd);
    EXPECT_EQ(window, dialog.firstRoutedHwnd);
    // The template asks for a font: the very first message, before WM_INITDIALOG,
    // already reaches the object's map.
    ASSERT_FALSE(dialog.messages.empty());
    EXPECT_EQ(static_cast<UINT>(WM_SETFONT), dialog.messages.front());
    EXPECT_EQ(1234, dialog.initParam);
    EXPECT_EQ(dialog.thunk.Code(), reinterpret_cast<void*>(DialogProcedureOf(window)));
    EXPECT_EQ(nullptr, appState.handoffHead);
    DestroyWindow(window);
}

TEST(DialogObject, ResultsReachThePlatformAsEachMessageRequires)
{
    CProbeDialog dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_TRUE(window);
    DLGPROC procedure = DialogProcedureOf(window);
    HWND text = GetDlgItem(window, 10);
    HDC dc = GetDC(text);

    // Colour requests return the brush itself.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetStockObject(GRAY_BRUSH)),
              procedure(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(text)));
    ReleaseDC(text, dc);

    // A notification's answer goes through DWL_MSGRESULT.
    NMHDR header = {text, 10, NM_CLICK};
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    EXPECT_EQ(TRUE, procedure(window, WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header)));
    EXPECT_EQ(42, GetWindowLongPtrA(window, DWLP_MSGRESULT));
    EXPECT_EQ(42, SendMessageA(window, WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header)));

    // What the map does not handle is left to the dialog manager.
    EXPECT_EQ(FALSE, procedure(window, WM_USER + 7, 0, 0));
    DestroyWindow(window);
}

TEST(DialogObject, CommandHandlerThatDestroysTheDialogUnbindsIt)
{
    CProbeDialog dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_TRUE(window);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(destroyCommand, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, dialog.hwndAfterDestroy);  // unbound during the handler
    EXPECT_EQ(nullptr, dialog.hwnd);
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(1u, dialog.lastMessageHandles.size());
    EXPECT_EQ(window, dialog.lastMessageHandles[0]);
}

TEST(DialogObject, FailedCreationLeavesNoRecordLinked)
{
    CProbeDialog missing(4321);  // no such template
    EXPECT_EQ(nullptr, missing.CreateModeless(NULL, 0));
    EXPECT_EQ(nullptr, appState.handoffHead);
    EXPECT_EQ(-1, missing.RunModal(NULL, 0));
    EXPECT_EQ(nullptr, appState.handoffHead);
    EXPECT_EQ(nullptr, missing.hwnd);
}

TEST(DialogObject, DialogCreatedWithoutAHandoffStaysUnbound)
{
    HWND window = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(probeTemplate), NULL,
                                     BootstrapDialogProc, 0);
    ASSERT_TRUE(window);
    EXPECT_EQ(reinterpret_cast<void*>(BootstrapDialogProc), reinterpret_cast<void*>(DialogProcedureOf(window)));
    EXPECT_EQ(FALSE, BootstrapDialogProc(window, WM_USER, 0, 0));
    DestroyWindow(window);
}

TEST(DialogObject, RunModalReturnsTheEndCodeAndOwnsToTheActiveWindow)
{
    HWND owner = CreateWindowExA(0, "Static", "Owner", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, NULL, NULL,
                                 GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(owner);
    SetActiveWindow(owner);
    ASSERT_EQ(owner, GetActiveWindow());

    CProbeDialog dialog;
    dialog.endModalWith = 7;
    EXPECT_EQ(7, dialog.RunModal(NULL, 55));
    EXPECT_EQ(owner, dialog.ownerAtInit);
    EXPECT_EQ(55, dialog.initParam);
    EXPECT_EQ(nullptr, dialog.hwnd);  // the dialog manager destroyed the window
    EXPECT_EQ(1u, dialog.lastMessageHandles.size());
    DestroyWindow(owner);
}

namespace {

const UINT itemsTemplate = 201;
const int itemList = 20;

// Answers its list's questions with values that differ from what TRUE would say.
class CItemsDialog : public CDialogObject {
public:
    CItemsDialog() : CDialogObject(itemsTemplate) {}

    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        if (msg == WM_COMPAREITEM) {
            // By item data.
            const COMPAREITEMSTRUCT* items = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
            result = items->itemData1 < items->itemData2 ? -1 : items->itemData1 > items->itemData2 ? 1 : 0;
            return TRUE;
        }
        if (msg == WM_VKEYTOITEM) {
            result = LOWORD(wParam) == VK_DOWN ? 2 : -1;  // Down jumps to the third item
            return TRUE;
        }
        if (msg == WM_CHARTOITEM) {
            result = LOWORD(wParam) == 'x' ? 2 : -1;
            return TRUE;
        }
        return FALSE;
    }
};

void PumpMessagesFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

void PressKeyOf(WORD virtualKey)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = virtualKey;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    PumpMessagesFor(200);
}

}  // namespace

TEST(DialogObject, ListQuestionsAreAnsweredWithTheMapsOwnResult)
{
    CItemsDialog dialog;
    HWND window = dialog.CreateModeless(NULL, 0);
    ASSERT_TRUE(window);
    HWND list = GetDlgItem(window, itemList);
    // Sorted by the answers to WM_COMPAREITEM: any one answer for all
    // comparisons would leave another order.
    for (LPARAM data : {2, 3, 1})
        SendMessageA(list, LB_ADDSTRING, 0, data);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(index + 1, SendMessageA(list, LB_GETITEMDATA, index, 0)) << "item " << index;

    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    PumpMessagesFor(300);
    ASSERT_EQ(window, GetForegroundWindow());
    SetFocus(list);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PressKeyOf(VK_DOWN);  // the answer to WM_VKEYTOITEM
    EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    PressKeyOf('X');  // the answer to WM_CHARTOITEM
    EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
    DestroyWindow(window);
}

namespace {

// A host's dialog procedure put in place of the object's, calling it in turn.
INT_PTR CALLBACK HostDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DLGPROC below = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return below(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(DialogObject, ObjectThatGoesFirstDestroysItsDialogWithoutRunningItsMapAgain)
{
    ReleaseSpareThunkPages();
    CAllocationCounter counter;
    for (bool dialogProcedureReplaced : {false, true}) {
        SCOPED_TRACE(dialogProcedureReplaced ? "another dialog procedure put in" : "the object's procedure");
        CProbeDialog* dialog = new CProbeDialog;
        HWND window = dialog->CreateModeless(NULL, 0);
        ASSERT_TRUE(window);
        HWND button = GetDlgItem(window, destroyCommand);
        if (dialogProcedureReplaced) {
            SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, DWLP_DLGPROC));
            SetWindowLongPtrA(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(HostDialogProc));
        }
        delete dialog;
        EXPECT_FALSE(IsWindow(window)) << "the dialog goes with its object";
        EXPECT_FALSE(IsWindow(button)) << "and its controls with it";
    }
    EXPECT_EQ(0u, counter.LiveBlocks()) << "every slot, the one left to a dialog too";
}
