#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "examples/StarRating.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/ControlFixture.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"
#include "tests/support/standins/HighContrastStandIn.h"
#include "tests/support/standins/UiStateStandIn.h"

using namespace trellwick;

namespace {

const COLORREF MAGENTA = RGB(255, 0, 255);

// A plain static, as a template gives it, for a rating to take over.
class StarRatingTest : public ControlTest<CStarRating> {
protected:
    StarRatingTest()
    {
        className = "Static";
        text = "";
        style = SS_LEFT;
    }

    int StarSize() const
    {
        RECT client;
        GetClientRect(window, &client);
        return client.bottom < client.right / CStarRating::STARS ? client.bottom : client.right / CStarRating::STARS;
    }
    // The centre of a star (0 for the first) on the screen, in the window's direction.
    POINT StarOnScreen(int star) const
    {
        POINT centre = {star * StarSize() + StarSize() / 2, StarSize() / 2};
        MapWindowPoints(window, NULL, &centre, 1);
        return centre;
    }
    // The highlight's pixels in each star, as PaintControl draws them.
    std::vector<int> LitStars() const
    {
        const CPixels drawn = CPixels::OfPrintClient(window, MAGENTA);
        std::vector<int> lit;
        for (int star = 0; star < CStarRating::STARS; ++star) {
            const RECT box = {star * StarSize(), 0, (star + 1) * StarSize(), StarSize()};
            lit.push_back(drawn.CountIn(GetSysColor(COLOR_HIGHLIGHT), box) > 0 ? 1 : 0);
        }
        return lit;
    }
    std::vector<WORD> Changes(size_t count) const
    {
        return std::vector<WORD>(count, static_cast<WORD>(CStarRating::RATING_CHANGED));
    }
};

}  // namespace

TEST_F(StarRatingTest, BindingMakesAStaticThatTakesTheFocusAndTheArrows)
{
    const LONG windowStyle = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(windowStyle & WS_TABSTOP) << "the dialog's Tab reaches it";
    EXPECT_TRUE(windowStyle & SS_NOTIFY) << "without it the static lets the mouse through";
    EXPECT_EQ(static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_STATIC),
              SendMessageA(window, WM_GETDLGCODE, 0, 0) & (DLGC_WANTARROWS | DLGC_STATIC));

    Click(StarOnScreen(2));
    DispatchFor(100);
    EXPECT_EQ(window, GetFocus()) << "a click focuses it";
    EXPECT_EQ(3, control->Value());
    ASSERT_EQ(Changes(1), parent.CommandCodes()) << "no STN_CLICKED beside the change";
    EXPECT_EQ(static_cast<int>(ID), parent.heard[0].id);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0, 0}), LitStars());
}

// Each key, and the notifications it gives: none where the value stays.
TEST_F(StarRatingTest, KeysMoveTheValueAndTellTheParentOfEachChange)
{
    SetFocus(window);
    DispatchFor(50);
    const struct {
        WORD key;
        int value;
        bool heard;
    } keys[] = {
        {VK_RIGHT, 1, true}, {VK_UP, 2, true},   {VK_END, 5, true},   {VK_RIGHT, 5, false},
        {VK_LEFT, 4, true},  {VK_DOWN, 3, true}, {VK_HOME, 0, true},  {VK_LEFT, 0, false},
    };
    for (const auto& each : keys) {
        SCOPED_TRACE(::testing::Message() << "key " << each.key);
        parent.heard.clear();
        PressKey(each.key);
        DispatchFor(50);
        EXPECT_EQ(window, GetFocus()) << "the arrows stay with the rating";
        EXPECT_EQ(each.value, control->Value());
        EXPECT_EQ(Changes(each.heard ? 1 : 0), parent.CommandCodes());
    }
}

TEST_F(StarRatingTest, AValueTheProgramSetsTellsTheParentOnlyWhenAsked)
{
    control->SetValue(2);
    EXPECT_EQ(2, control->Value());
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 0}), LitStars());
    EXPECT_TRUE(parent.heard.empty());
    control->SetValue(9, true);
    EXPECT_EQ(CStarRating::STARS, control->Value()) << "taken as the nearest";
    EXPECT_EQ(Changes(1), parent.CommandCodes());
}

// In a mirrored window the first star is on the right, and Left goes on
// towards the line's end.
TEST_F(StarRatingTest, AMirroredRatingRunsFromTheRight)
{
    Make(WS_EX_LAYOUTRTL);
    RECT frame;
    GetWindowRect(window, &frame);
    const int size = StarSize();
    Click(POINT{frame.right - size / 2 - 1, frame.top + size / 2});
    DispatchFor(100);
    EXPECT_EQ(1, control->Value()) << "the rightmost star is the first";
    PressKey(VK_LEFT);
    DispatchFor(50);
    EXPECT_EQ(2, control->Value());
    PressKey(VK_RIGHT);
    DispatchFor(50);
    EXPECT_EQ(1, control->Value());

    // On the screen the lit star is at the right end.
    const CPixels shown = CPixels::OfScreen(ScreenRectOfClient(window));
    const int shift = MirroredDrawShift(window);
    const RECT first = {shown.width - size - shift, 0, shown.width - shift, size};
    const RECT last = {0, 0, size, size};
    EXPECT_GT(shown.CountIn(GetSysColor(COLOR_HIGHLIGHT), first), 0);
    EXPECT_EQ(0, shown.CountIn(GetSysColor(COLOR_HIGHLIGHT), last));
}

// The parent's ground around the stars, outlines in its text colour, grey
// when disabled, and the focus rectangle only once the keyboard is used.
TEST_F(StarRatingTest, PaintsOnTheParentsGroundWithTheFocusCueRule)
{
    control->SetValue(1);
    const CPixels enabled = CPixels::OfPrintClient(window, MAGENTA);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), enabled.At(client.right - 1, client.bottom - 1)) << "the parent's ground";
    EXPECT_EQ(0, enabled.Count(MAGENTA));
    EXPECT_GT(enabled.Count(GetSysColor(COLOR_WINDOWTEXT)), 0) << "the outlines";

    EnableWindow(window, FALSE);
    const CPixels disabled = CPixels::OfPrintClient(window, MAGENTA);
    EXPECT_EQ(0, disabled.Count(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_GT(disabled.Count(GetSysColor(COLOR_GRAYTEXT)), 0);
    EnableWindow(window, TRUE);

    CUiStateStandIn cues;
    ASSERT_TRUE(ServeCues(cues, UISF_HIDEFOCUS));
    SetFocus(window);
    DispatchFor(50);
    EXPECT_TRUE(control->IsFocused());
    EXPECT_EQ(enabled, CPixels::OfPrintClient(window, MAGENTA)) << "no focus rectangle before the keyboard";
    CUiStateStandIn::Update(window, UIS_CLEAR, UISF_HIDEFOCUS);
    DispatchFor(50);
    EXPECT_NE(enabled, CPixels::OfPrintClient(window, MAGENTA)) << "the focus rectangle once the keyboard was used";
    DestroyControl();
}

TEST_F(StarRatingTest, ScreenReadersHearASliderNamedByItsLabelWithItsValue)
{
    // The label before the rating among its siblings, as a template puts it.
    HWND label = parent.MakeChild("Static", "&Crossing:", SS_LEFT, ID + 1);
    ASSERT_TRUE(label);
    SetWindowPos(window, label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(label, GetWindow(window, GW_HWNDPREV));

    CComApartment apartment;
    CAccessibleClient reader(window);
    ASSERT_TRUE(reader.IsValid());
    EXPECT_EQ(ROLE_SYSTEM_SLIDER, reader.Role());
    EXPECT_EQ("Crossing", reader.Name());
    EXPECT_EQ("0 of 5 stars", reader.Value());
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_FOCUSABLE);
    EXPECT_FALSE(reader.State() & STATE_SYSTEM_FOCUSED);

    // Events arrive a moment late: pump before clearing, and after the change.
    CWinEventListener listener(GetCurrentProcessId());
    SetFocus(window);
    listener.Pump(100);
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_FOCUSED);
    listener.Clear();
    PressKey(VK_END);
    listener.Pump(100);
    EXPECT_EQ(std::vector<DWORD>{EVENT_OBJECT_VALUECHANGE}, listener.EventsOf(window));
    EXPECT_EQ("5 of 5 stars", reader.Value());

    // The host's own text, in its language.
    ASSERT_TRUE(control->SetValueFormat("Bewertung: %d von 5"));
    EXPECT_EQ("Bewertung: 5 von 5", reader.Value());
    listener.Pump(100);
    EXPECT_EQ(EVENT_OBJECT_VALUECHANGE, listener.EventsOf(window).back()) << "a new text is a new value";

    listener.Clear();
    EnableWindow(window, FALSE);
    listener.Pump(100);
    EXPECT_EQ(std::vector<DWORD>{EVENT_OBJECT_STATECHANGE}, listener.EventsOf(window));
    EXPECT_TRUE(reader.State() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(reader.State() & STATE_SYSTEM_FOCUSABLE);
}

// In high contrast the focus rectangle shows before the keyboard is used, as
// a line in the text colour (the kit's focus-cue rule), and the stars keep
// the scheme's colours.
TEST_F(StarRatingTest, HighContrastShowsTheFocusAtOnceInTheSchemesColours)
{
    CHighContrastStandIn highContrast(true);
    ASSERT_TRUE(highContrast.IsReady());
    CUiStateStandIn cues;
    ASSERT_TRUE(ServeCues(cues, UISF_HIDEFOCUS));
    control->SetValue(2);
    const CPixels unfocused = CPixels::OfPrintClient(window, MAGENTA);
    SetFocus(window);
    DispatchFor(50);
    const CPixels focused = CPixels::OfPrintClient(window, MAGENTA);
    // The rectangle's top edge runs along the whole row, above the stars' points.
    const int size = StarSize();
    const RECT edge = {0, 0, CStarRating::STARS * size, 1};
    EXPECT_EQ(edge.right, focused.CountIn(GetSysColor(COLOR_WINDOWTEXT), edge)) << "a solid line in the text colour";
    EXPECT_LT(unfocused.CountIn(GetSysColor(COLOR_WINDOWTEXT), edge), edge.right);
    EXPECT_GT(focused.Count(GetSysColor(COLOR_HIGHLIGHT)), 0);
    DestroyControl();
}
