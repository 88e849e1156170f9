/*
 * Attaches the kit's controls to windows, sends them three UTF-16 units as WM_CHAR and checks that
 * the same units arrive beneath the kit. A recorder, either a window class's own procedure or one
 * put on a platform control before the kit attaches, gathers them in charsSeen, which TypeUnits
 * empties before each round. A table pairs window makers with control makers, so one test takes
 * every pair through attaching, typing, detaching and typing again. Two more tests cover a control
 * destroyed under another procedure, and an ANSI window.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "controls/CheckListViewCtrl.h"
#include "controls/FixedTreeCtrl.h"
#include "controls/LinkLabel.h"
#include "controls/PictureButton.h"
#include "controls/TreeViewCtrlEx.h"
#include "framework/ControlWindow.h"
#include "tests/support/ProgramDriver.h"

using namespace trellwick;

// The kit's controls in a process without the UTF-8 code page, over the
// platform's Unicode windows: what a user types reaches the window whole,
// and what the window holds is shown and spoken whole.

namespace {

// A surrogate pair (U+20BB7, as an input method gives it) and a Hebrew letter.
const WPARAM typedUnits[] = {0xD842, 0xDFB7, 0x05D0};

std::vector<WPARAM> charsSeen;
// One slot for all recorded windows: each MakeRecordedControl overwrites it, so a recorded window
// has to be destroyed before the next one, perhaps of another class, is made.
WNDPROC belowRecorder;

LRESULT CALLBACK RecordingClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR)
        charsSeen.push_back(wParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Put below a kit control on a platform control: records what the kit passes on.
LRESULT CALLBACK RecordingSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR)
        charsSeen.push_back(wParam);
    // What SetWindowLongPtrW returned may be a handle instead of a code address, so it is called
    // through CallWindowProcW and not directly.
    return CallWindowProcW(belowRecorder, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK PassOnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
WNDPROC abovePassedTo;
LRESULT CALLBACK PassOnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(abovePassedTo, hwnd, msg, wParam, lParam);
}

HWND MakeRecordingWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordingClassProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"TrellwickUnicodeRecorder";
    // Two tests come here. The second registration fails because the class exists, which is
    // harmless: the window is then made from the first one.
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"\x05E9\x05DC\x05D5\x05DD", WS_POPUP, 0, 0, 60, 20, NULL,
                           NULL, windowClass.hInstance, NULL);
}

// A platform control of the class given, its procedure recorded from below.
HWND MakeRecordedControl(const wchar_t* className)
{
    HWND window = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 100, 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
    // The W form matters: setting a procedure with the A form would turn the window ANSI before
    // the kit ever touched it.
    if (window)
        belowRecorder = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingSubclassProc)));
    return window;
}

class CPassingControl : public CControlWindow {
public:
    // Claims no message, so the typed units can reach the recorder only by the base class passing
    // them down.
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

// SendMessageW returns after the window's procedure has run, so the record is complete without a
// message loop. The surrogate pair goes as two messages, 0xD842 then 0xDFB7, and must come out as
// two, in that order.
std::vector<WPARAM> TypeUnits(HWND window)
{
    charsSeen.clear();
    for (WPARAM unit : typedUnits)
        SendMessageW(window, WM_CHAR, unit, 1);
    return charsSeen;
}

// The 3 is the length of typedUnits written out; a unit added there must be counted here.
const std::vector<WPARAM> expectedUnits(typedUnits, typedUnits + 3);

struct UnicodeCase {
    const char* name;
    HWND (*make)();
    CControlWindow* (*control)();
};

HWND MakeTree() { return MakeRecordedControl(WC_TREEVIEWW); }
HWND MakeList() { return MakeRecordedControl(WC_LISTVIEWW); }
HWND MakeButton() { return MakeRecordedControl(WC_BUTTONW); }

// The lambdas capture nothing, so they convert to the plain function pointers of UnicodeCase; the
// casts give them the exact return type that this conversion needs.
const UnicodeCase unicodeCases[] = {
    {"a control of the framework on a RegisterClassW window", MakeRecordingWindow, [] { return static_cast<CControlWindow*>(new CPassingControl); }},
    {"the picture button on a button", MakeButton, [] { return static_cast<CControlWindow*>(new CPictureButton(0)); }},
    {"the fixed tree on a tree view", MakeTree, [] { return static_cast<CControlWindow*>(new CFixedTreeCtrl); }},
    {"the wrapper tree on a tree view", MakeTree, [] { return static_cast<CControlWindow*>(new CTreeViewCtrlEx); }},
    {"the check list on a list view", MakeList, [] { return static_cast<CControlWindow*>(new CCheckListViewCtrl); }},
};

}  // namespace

TEST(UnicodeWindows, CharactersReachAUnicodeWindowWholeThroughEveryKitControl)
{
    for (const UnicodeCase& unicodeCase : unicodeCases) {
        SCOPED_TRACE(unicodeCase.name);
        HWND window = unicodeCase.make();
        ASSERT_TRUE(window);
        ASSERT_TRUE(IsWindowUnicode(window));
        std::unique_ptr<CControlWindow> control(unicodeCase.control());
        ASSERT_TRUE(control->AttachBySubclass(window));
        EXPECT_TRUE(IsWindowUnicode(window)) << "attaching made the window ANSI";
        EXPECT_EQ(expectedUnits, TypeUnits(window));
        // The second round of typing runs without the kit, which shows that the window got back a
        // procedure that still takes Unicode.
        control->Detach();
        EXPECT_TRUE(IsWindowUnicode(window)) << "detaching made the window ANSI";
        EXPECT_EQ(expectedUnits, TypeUnits(window));
        DestroyWindow(window);
    }
}

// Stacks PassOnProc over the kit's procedure over the recorder. When the control is destroyed the
// window still calls PassOnProc, which calls the address saved in abovePassedTo, so that address
// must stay callable and keep forwarding after the control is gone.
TEST(UnicodeWindows, TheSlotLeftToAWindowPassesCharactersOnWhole)
{
    HWND window = MakeRecordingWindow();
    ASSERT_TRUE(window);
    std::unique_ptr<CPassingControl> control(new CPassingControl);
    ASSERT_TRUE(control->AttachBySubclass(window));
    // Another procedure above the kit's: detaching leaves its stub to the window.
    abovePassedTo = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassOnProc)));
    control.reset();
    EXPECT_TRUE(IsWindowUnicode(window));
    EXPECT_EQ(expectedUnits, TypeUnits(window));
    DestroyWindow(window);
}

LRESULT CALLBACK AnsiClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(UnicodeWindows, AnAnsiWindowStaysAnsi)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = AnsiClassProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "TrellwickAnsiProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                  windowClass.hInstance, NULL);
    ASSERT_TRUE(window);
    ASSERT_FALSE(IsWindowUnicode(window));
    CPassingControl control;
    ASSERT_TRUE(control.AttachBySubclass(window));
    EXPECT_FALSE(IsWindowUnicode(window));
    // The platform gives out the plain address only to the call form that matches the window, A
    // here; equality therefore also shows that attaching did not use the W form.
    EXPECT_EQ(AnsiClassProc, control.prevProc);
    control.Detach();
    EXPECT_FALSE(IsWindowUnicode(window));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(AnsiClassProc), GetWindowLongPtrA(window, GWLP_WNDPROC));
    DestroyWindow(window);
}
