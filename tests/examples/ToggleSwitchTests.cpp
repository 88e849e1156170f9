#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "examples/ToggleSwitch.h"
#include "framework/ColourMode.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/ControlFixture.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"

using namespace trellwick;

namespace {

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
class ToggleSwitchTest : public ControlTest<CToggleSwitch> {
protected:
    ToggleSwitchTest() { text = "Return trip"; }

    // The track between the two places of the knob, which shows its colour either way.
    COLORREF Track() { return CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(14, 12); }
};

}  // namespace

TEST_F(ToggleSwitchTest, EveryClickFlipsItBeforeTheParentHearsOne)
{
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) << "binding set it up";
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), Track()) << "off";

    Click(CentreOf(window));
    DispatchFor(100);
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ(BN_CLICKED, parent.heard[0].code);
    EXPECT_EQ(BST_CHECKED, parent.heard[0].check) << "the parent reads the new state";
    EXPECT_TRUE(control->IsChecked());
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), Track()) << "on";

    // A double click: two clicks, and no BN_DOUBLECLICKED in place of the second.
    parent.heard.clear();
    SendButtonInput({MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    DispatchFor(100);
    ASSERT_EQ(2u, parent.heard.size());
    EXPECT_EQ(BN_CLICKED, parent.heard[0].code);
    EXPECT_EQ(BST_UNCHECKED, parent.heard[0].check);
    EXPECT_EQ(BN_CLICKED, parent.heard[1].code);
    EXPECT_EQ(BST_CHECKED, parent.heard[1].check);

    // Released outside: no click, no flip.
    parent.heard.clear();
    PressLeftButton(CentreOf(window));
    MovePointer(POINT{CentreOf(parent.Window()).x, CentreOf(window).y + 40});
    DispatchFor(50);
    ReleaseLeftButton();
    DispatchFor(100);
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_TRUE(control->IsChecked());

    // Space, as a check box takes it: on release.
    SetFocus(window);
    PressKey(VK_SPACE);
    DispatchFor(100);
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ(BST_UNCHECKED, parent.heard[0].check);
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
    EXPECT_TRUE(parent.heard.empty()) << "setting the state is no click";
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
    ASSERT_EQ(1u, parent.heard.size());
    EXPECT_EQ(BN_CLICKED, parent.heard[0].code);
    EXPECT_EQ(BST_UNCHECKED, parent.heard[0].check) << "flipped before the parent heard";
    EXPECT_FALSE(reader.State() & STATE_SYSTEM_CHECKED);

    EnableWindow(window, FALSE);
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), Track());
    EXPECT_NE(S_OK, reader.DoDefaultAction()) << "a disabled switch does not flip";
    DispatchFor(50);
    EXPECT_EQ(1u, parent.heard.size());
    EXPECT_FALSE(control->IsChecked());
}

// A control of the kit's shape draws in the host's colour mode with no code
// of its own for it: the switch's colours come from the mode's palette, and a
// change of mode reaches it as the kit's controls get every colour change.
TEST_F(ToggleSwitchTest, TakesTheHostsColourModeAndFollowsAChangeOfIt)
{
    const COLORREF light = CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(2, 2);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), light) << "a host that never asked stays light";
    SetColourMode(COLOUR_MODE_DARK);
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    EXPECT_EQ(ModeColour(COLOR_BTNFACE), CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(2, 2));
    EXPECT_NE(light, ModeColour(COLOR_BTNFACE));
    EXPECT_EQ(ModeColour(COLOR_BTNSHADOW), Track());
    EXPECT_TRUE(GetUpdateRect(window, NULL, FALSE)) << "not repainted";
    SetColourMode(COLOUR_MODE_LIGHT);
    SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    EXPECT_EQ(light, CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(2, 2));
}
