#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "controls/ButtonAccessible.h"
#include "controls/EnhancedButton.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/ControlFixture.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"
#include "tests/support/standins/UiStateStandIn.h"

using namespace trellwick;

namespace {

const COLORREF PICTURE = RGB(0, 0, 0x80);

// Buttons of the layer's check-like kinds that paint a plain square as their
// picture, and their caption beside it.
template <DWORD kinds>
class CSquareButton : public CEnhancedButton {
public:
    CSquareButton() : CEnhancedButton(kinds) {}

private:
    void PaintControl(HDC dc) override
    {
        FillFace(dc);
        const RECT square = PicturePlace(13, 13);
        CUniqueBrush fill(CreateSolidBrush(PICTURE));
        FillRect(dc, &square, fill.Get());
        PaintCaption(dc, square);
    }
};
typedef CSquareButton<EBS_CHECK_LIKE> CTwoStateButton;
typedef CSquareButton<EBS_THREE_STATE | EBS_DOUBLE_CLICK_PRESSES> CThreeStateButton;

class ThreeStateTest : public ControlTest<CThreeStateButton> {
protected:
    ThreeStateTest() { text = "Pets"; }
};

}  // namespace

TEST_F(ThreeStateTest, EveryPressMovesItOnAsTheThreeStateCheckBoxDoes)
{
    for (int i = 0; i < 3; ++i) {
        Click(CentreOf(window));
        DispatchFor(100);
    }
    EXPECT_EQ((std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}), parent.ChecksOfClicks())
        << "clear, checked, mixed, clear; the parent reads the new state";

    parent.heard.clear();
    SetFocus(window);
    PressKey(VK_SPACE);
    DispatchFor(100);
    // The screen reader's default action, asked before any screen reader has
    // made the button's object.
    PostMessageA(window, CButtonAccessible::DefaultActionMessage(), 0, 0);
    DispatchFor(100);
    EXPECT_EQ((std::vector<LRESULT>{BST_CHECKED, BST_INDETERMINATE}), parent.ChecksOfClicks());
    EXPECT_EQ(BST_INDETERMINATE, control->CheckState());
    EXPECT_FALSE(control->IsChecked()) << "mixed is not checked";
}

TEST_F(ThreeStateTest, ScreenReadersHearOfACheckButtonCheckedOrMixed)
{
    CComApartment apartment;
    CWinEventListener listener(GetCurrentProcessId());
    CAccessibleClient reader(window);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, reader.Role());
    EXPECT_EQ("Toggle", reader.DefaultAction());

    const struct {
        UINT state;
        long readerState;
    } cases[] = {{BST_INDETERMINATE, STATE_SYSTEM_MIXED}, {BST_CHECKED, STATE_SYSTEM_CHECKED}, {BST_UNCHECKED, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        listener.Clear();
        control->SetCheckState(c.state);
        listener.Pump(100);
        EXPECT_EQ(c.readerState, reader.State() & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED));
        EXPECT_EQ(c.state, static_cast<UINT>(SendMessageA(window, BM_GETSTATE, 0, 0) & 3));
        EXPECT_EQ(std::vector<DWORD>{EVENT_OBJECT_STATECHANGE}, listener.EventsOf(window));
    }
    EXPECT_EQ(S_OK, reader.DoDefaultAction());
    DispatchFor(100);
    EXPECT_EQ((std::vector<LRESULT>{BST_CHECKED}), parent.ChecksOfClicks());
    EXPECT_TRUE(parent.heard.size() == 1 && !(reader.State() & STATE_SYSTEM_MIXED));
}

// BM_SETCHECK, which the UI update table sends, takes each value as the
// platform's check box of the same number of states takes it.
TEST_F(ThreeStateTest, SetCheckTakesEveryValueAsThePlatformsCheckBoxes)
{
    CTwoStateButton twoState;
    HWND twoStateWindow = parent.MakeChild("Button", "", BS_PUSHBUTTON, ID + 1);
    ASSERT_TRUE(twoState.AttachBySubclass(twoStateWindow));
    const struct {
        HWND layer;
        DWORD platformStyle;
    } kinds[] = {{twoStateWindow, BS_AUTOCHECKBOX}, {window, BS_AUTO3STATE}};
    for (const auto& kind : kinds) {
        HWND platform = parent.MakeChild("Button", "", kind.platformStyle, ID + 2);
        for (WPARAM value : {WPARAM(BST_CHECKED), WPARAM(BST_INDETERMINATE), WPARAM(7), WPARAM(BST_UNCHECKED)}) {
            SCOPED_TRACE(testing::Message() << "style " << kind.platformStyle << ", value " << value);
            SendMessageA(platform, BM_SETCHECK, value, 0);
            EXPECT_EQ(0, SendMessageA(kind.layer, BM_SETCHECK, value, 0));
            EXPECT_EQ(SendMessageA(platform, BM_GETCHECK, 0, 0), SendMessageA(kind.layer, BM_GETCHECK, 0, 0));
        }
        DestroyWindow(platform);
    }
    EXPECT_TRUE(parent.heard.empty()) << "setting the state is no click";
    twoState.Detach();
    DestroyWindow(twoStateWindow);
}

// The layer draws its buttons itself, and gives each back of the type it had:
// a check box detached checks itself again when clicked.
TEST_F(ThreeStateTest, DetachedCheckBoxIsACheckBoxAgain)
{
    ShowWindow(window, SW_HIDE);  // the new child stands where it stood
    CTwoStateButton layer;
    HWND box = parent.MakeChild("Button", "Pets", BS_AUTOCHECKBOX | BS_LEFTTEXT, ID + 1);
    ASSERT_TRUE(layer.AttachBySubclass(box));
    EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK);
    layer.Detach();
    EXPECT_EQ(static_cast<LONG>(BS_AUTOCHECKBOX | BS_LEFTTEXT), GetWindowLongA(box, GWL_STYLE) & (BS_TYPEMASK | BS_LEFTTEXT));
    Click(CentreOf(box));
    DispatchFor(100);
    EXPECT_EQ(BST_CHECKED, SendMessageA(box, BM_GETCHECK, 0, 0)) << "its own procedure checks it";
    DestroyWindow(box);
}

// The caption: the text colour, grey when disabled, and the focus rectangle
// only once the keyboard shows focus cues.
TEST_F(ThreeStateTest, CaptionShowsTheButtonsStateBesideThePicture)
{
    const RECT caption = {ScaleToDpi(20, WindowDpi(window)), 0, 10000, 10000};
    const CPixels enabled = CPixels::OfPrintClient(window, RGB(255, 0, 255));
    EXPECT_GT(enabled.CountIn(GetSysColor(COLOR_BTNTEXT), caption), 10);
    EnableWindow(window, FALSE);
    const CPixels disabled = CPixels::OfPrintClient(window, RGB(255, 0, 255));
    EXPECT_EQ(0, disabled.CountIn(GetSysColor(COLOR_BTNTEXT), caption));
    EXPECT_EQ(enabled.CountIn(GetSysColor(COLOR_BTNTEXT), caption), disabled.CountIn(GetSysColor(COLOR_GRAYTEXT), caption))
        << "the same text, in grey";
    EnableWindow(window, TRUE);

    // Wine keeps no keyboard cues: the stand-in keeps them, hidden at first,
    // from under the button's own subclass.
    CUiStateStandIn cues;
    ASSERT_TRUE(ServeCues(cues, UISF_HIDEFOCUS));
    SetFocus(window);
    DispatchFor(50);
    EXPECT_EQ(enabled, CPixels::OfPrintClient(window, RGB(255, 0, 255))) << "no focus rectangle before the keyboard";
    CUiStateStandIn::Update(window, UIS_CLEAR, UISF_HIDEFOCUS);
    DispatchFor(50);
    const CPixels focused = CPixels::OfPrintClient(window, RGB(255, 0, 255));
    EXPECT_NE(enabled, focused) << "the dotted rectangle around the text, once the keyboard was used";
    DestroyControl();
}

// The picture at the start of the line at the window's DPI, in either
// direction; a mirrored window's pixels are only right on the screen.
TEST_F(ThreeStateTest, PictureStandsAtTheStartOfTheLineAtTheWindowsDpi)
{
    const int side = ScaleToDpi(13, WindowDpi(window));
    for (DWORD layout : {DWORD(0), DWORD(WS_EX_LAYOUTRTL)}) {
        SCOPED_TRACE(layout ? "mirrored" : "left to right");
        Make(layout);
        const CPixels shown = CPixels::OfScreen(ScreenRectOfClient(window));
        const RECT start = {layout ? shown.width - side - MirroredDrawShift(window) - 1 : 0, 0,
                            layout ? shown.width : side + 1, shown.height};
        EXPECT_EQ(side * side, shown.Count(PICTURE));
        EXPECT_EQ(side * side, shown.CountIn(PICTURE, start));
    }
}

namespace {

typedef CSquareButton<EBS_CHECK_LIKE> CCheckLikeButton;

class CheckLikeTest : public ControlTest<CCheckLikeButton> {
protected:
    CheckLikeTest() { text = "Ferry"; }
};

POINT Outside(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    return POINT{frame.right + 40, (frame.top + frame.bottom) / 2};
}

}  // namespace

// The platform's check box flips only at a release over it, and a disabled
// one cannot be flipped, not even by a screen reader.
TEST_F(CheckLikeTest, ReleaseOutsideAndADisabledButtonsDefaultActionLeaveTheCheck)
{
    PressLeftButton(CentreOf(window));
    DispatchFor(50);
    MovePointer(Outside(window));
    DispatchFor(50);
    ReleaseLeftButton();
    DispatchFor(100);
    EXPECT_EQ(BST_UNCHECKED, control->CheckState()) << "released outside, the check flipped";
    EXPECT_TRUE(parent.ChecksOfClicks().empty());
    // The release may come with no move before it, the button still pushed.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 300));
    EXPECT_EQ(BST_UNCHECKED, control->CheckState()) << "released outside with no move, the check flipped";
    EXPECT_TRUE(parent.ChecksOfClicks().empty());

    EnableWindow(window, FALSE);
    PostMessageA(window, CButtonAccessible::DefaultActionMessage(), 0, 0);
    DispatchFor(100);
    EXPECT_EQ(BST_UNCHECKED, control->CheckState()) << "a disabled button was flipped";
    EXPECT_TRUE(parent.ChecksOfClicks().empty());

    // The same press released inside flips it: the rule above is the release's place.
    EnableWindow(window, TRUE);
    Click(CentreOf(window));
    DispatchFor(100);
    EXPECT_EQ(BST_CHECKED, control->CheckState());
}

namespace {

typedef CSquareButton<EBS_AUTO_REPEAT> CRepeatButton;
typedef CSquareButton<EBS_POINTER_ONLY | EBS_TRACK_HOVER> CFlatButton;

class RepeatTest : public ControlTest<CRepeatButton> {
protected:
    RepeatTest() { text = "Next tide"; }
    bool Pushed() const { return (SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
};

class FlatTest : public ControlTest<CFlatButton> {
protected:
    FlatTest() { text = "Harbour"; }
    LRESULT State() const { return SendMessageA(window, BM_GETSTATE, 0, 0); }
};

}  // namespace

// A button of the layer's pressed kind, held by the mouse or Space, shows
// pushed while the pointer is over it, as the bitmap button does; held
// down, it clicks at the keyboard's repeat rate.
TEST_F(RepeatTest, PressedLookFollowsThePointerAndHeldItRepeats)
{
    UINT delay = 0, speed = 0;
    SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    SystemParametersInfoA(SPI_SETKEYBOARDDELAY, 0, NULL, 0);   // 250 ms
    SystemParametersInfoA(SPI_SETKEYBOARDSPEED, 31, NULL, 0);  // 29 ms

    PressLeftButton(CentreOf(window));
    DispatchFor(30);
    EXPECT_TRUE(control->IsPressed() && Pushed()) << "held over it";
    EXPECT_EQ(window, GetFocus()) << "the platform's press takes the focus";
    MovePointer(Outside(window));
    DispatchFor(30);
    EXPECT_FALSE(control->IsPressed() || Pushed()) << "held outside";
    MovePointer(CentreOf(window));
    DispatchFor(500);
    EXPECT_TRUE(control->IsPressed());
    ReleaseLeftButton();
    DispatchFor(100);
    EXPECT_FALSE(control->IsPressed());
    EXPECT_GE(parent.ChecksOfClicks().size(), 4u) << "held half a second after the keyboard delay";
    SystemParametersInfoA(SPI_SETKEYBOARDDELAY, delay, NULL, 0);
    SystemParametersInfoA(SPI_SETKEYBOARDSPEED, speed, NULL, 0);

    parent.heard.clear();
    KeyDown(VK_SPACE);
    DispatchFor(30);
    EXPECT_TRUE(control->IsPressed()) << "Space held";
    KeyUp(VK_SPACE);
    DispatchFor(50);
    EXPECT_FALSE(control->IsPressed());
    EXPECT_EQ(1u, parent.ChecksOfClicks().size());
}

// Pressed by the pointer alone and lit under it: the hot look goes when the
// pointer leaves, a press takes no focus, and Space does nothing.
TEST_F(FlatTest, PointerAlonePressesAndTheHotLookFollowsIt)
{
    SetFocus(parent.Window());
    ArriveAt(CentreOf(window));
    DispatchFor(50);
    EXPECT_TRUE(control->IsHovering());
    EXPECT_TRUE(State() & BST_HOT);
    ArriveAt(Outside(window));  // still over the parent
    DispatchFor(600);
    EXPECT_FALSE(control->IsHovering()) << "the button never heard that the pointer left";
    EXPECT_FALSE(State() & BST_HOT);

    ArriveAt(CentreOf(window));
    PressLeftButton(CentreOf(window));
    DispatchFor(30);
    EXPECT_TRUE(control->IsPressed());
    EXPECT_NE(window, GetFocus());
    ReleaseLeftButton();
    DispatchFor(50);
    EXPECT_EQ(1u, parent.ChecksOfClicks().size());

    SetFocus(window);
    KeyDown(VK_SPACE);
    DispatchFor(30);
    EXPECT_FALSE(control->IsPressed()) << "Space pressed it";
    KeyUp(VK_SPACE);
    DispatchFor(50);
    EXPECT_EQ(1u, parent.ChecksOfClicks().size()) << "Space clicked it";
}
