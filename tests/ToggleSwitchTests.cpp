#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "examples/ToggleSwitch.h"
#include "tests/support/AccessibleClient.h"
#include "tests/support/Pixels.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/WinEventListener.h"

namespace {

const int SWITCH_ID = 31;

// What the parent heard of the switch: each notification, with the check
// state that BM_GETCHECK gave while the parent handled it.
struct Heard {
    WORD code;
    LRESULT check;
};
std::vector<Heard> heard;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == SWITCH_ID) {
        heard.push_back(Heard{HIWORD(wParam), SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0)});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void SendButtonInput(const std::vector<DWORD>& flags)
{
    for (DWORD flag : flags) {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flag;
        SendInput(1, &input, sizeof(input));
        Sleep(30);
    }
}

// A top-most parent with one plain push button for a switch to take over.
class ToggleSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heard.clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TrellwickSwitchParent";
        RegisterClassA(&windowClass);
        parent = CreateWindowExA(WS_EX_TOPMOST, "TrellwickSwitchParent", "Switches", WS_POPUP | WS_VISIBLE, 60, 60, 200,
                                 80, NULL, NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(parent);
        toggle.reset(new CToggleSwitch);
        window = CreateWindowExA(0, "Button", "Return trip", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20,
                                 120, 24, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(SWITCH_ID)),
                                 GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(window);
        ASSERT_TRUE(toggle->AttachBySubclass(window));
        SetForegroundWindow(parent);
        DispatchFor(100);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        toggle.reset();
        DestroyWindow(parent);
    }

    // The track between the two places of the knob, which shows its colour either way.
    COLORREF Track() { return CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(14, 12); }

    HWND parent = NULL;
    HWND window = NULL;
    std::unique_ptr<CToggleSwitch> toggle;
};

}  // namespace

TEST_F(ToggleSwitchTest, EveryClickFlipsItBeforeTheParentHearsOne)
{
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) << "binding set it up";
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Track()) << "off";

    Click(CentreOf(window));
    DispatchFor(100);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(BN_CLICKED, heard[0].code);
    EXPECT_EQ(BST_CHECKED, heard[0].check) << "the parent reads the new state";
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Track()) << "on";

    // A double click: two clicks, and no BN_DOUBLECLICKED in place of the second.
    heard.clear();
    SendButtonInput({MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    DispatchFor(100);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(BN_CLICKED, heard[0].code);
    EXPECT_EQ(BST_UNCHECKED, heard[0].check);
    EXPECT_EQ(BN_CLICKED, heard[1].code);
    EXPECT_EQ(BST_CHECKED, heard[1].check);

    // Released outside: no click, no flip.
    heard.clear();
    PressLeftButton(CentreOf(window));
    MovePointer(POINT{CentreOf(parent).x, CentreOf(window).y + 40});
    DispatchFor(50);
    ReleaseLeftButton();
    DispatchFor(100);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(toggle->IsChecked());

    // Space, as a check box takes it: on release.
    SetFocus(window);
    PressKey(VK_SPACE);
    DispatchFor(100);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(BST_UNCHECKED, heard[0].check);
}

TEST_F(ToggleSwitchTest, TakesTheCheckStateMessagesAndTellsScreenReaders)
{
    CComApartment apartment;
    CWinEventListener listener(GetCurrentProcessId());
    EXPECT_EQ(0, SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0));
    listener.Pump(100);
    EXPECT_EQ(BST_CHECKED, SendMessageA(window, BM_GETCHECK, 0, 0)) << "an owner-drawn button would forget it";
    EXPECT_EQ(BST_CHECKED, SendMessageA(window, BM_GETSTATE, 0, 0) & BST_CHECKED);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Track());
    EXPECT_TRUE(heard.empty()) << "setting the state is no click";
    EXPECT_EQ(std::vector<DWORD>{EVENT_OBJECT_STATECHANGE}, listener.EventsOf(window));
    SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0);
    listener.Pump(50);
    EXPECT_EQ(1u, listener.EventsOf(window).size()) << "no change, no event";

    CAccessibleClient reader(window);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, reader.Role());
    EXPECT_EQ("Return trip", reader.Name());
    EXPECT_EQ("Toggle", reader.DefaultAction());
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_CHECKED);

    EXPECT_EQ(S_OK, reader.DoDefaultAction());
    DispatchFor(100);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(BN_CLICKED, heard[0].code);
    EXPECT_EQ(BST_UNCHECKED, heard[0].check) << "flipped before the parent heard";
    EXPECT_FALSE(reader.State() & STATE_SYSTEM_CHECKED);

    EnableWindow(window, FALSE);
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), Track());
    EXPECT_NE(S_OK, reader.DoDefaultAction()) << "a disabled switch does not flip";
    DispatchFor(50);
    EXPECT_EQ(1u, heard.size());
    EXPECT_FALSE(toggle->IsChecked());
}
