/*
 * Gives tooltip helpers their tools before and after the tooltip window exists, then questions the
 * tooltip control itself about the count, texts and areas that reached it. MakeWindow is called at
 * chosen moments to separate what the helper keeps from what it passes straight on. Where a tip
 * has to come up by itself, the dialog is brought to the foreground, the pointer is moved over a
 * control and messages are pumped, and the pointer is parked afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "controls/BitmapButton.h"
#include "controls/ToolTipHelper.h"
#include "tests/support/fixtures/LinkLabelFixture.h"

using namespace trellwick;

TEST(ToolTipHelper, EachWindowAndIdHasOneToolWhoseTextIsTheLastGiven)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    const HWND owner = fixture.dialog.hwnd, other = GetDlgItem(owner, ID_OTHER);
    const RECT area = {0, 0, 40, 12}, moved = {5, 5, 45, 17};
    // The result must not depend on when the window is made. With 1, "Kestrune" is given before
    // the window exists and the other two texts after it; with 3 the loop never makes it, as i
    // stops at 2, and the call below the loop does.
    for (int madeAfter = 0; madeAfter <= 3; ++madeAfter) {
        SCOPED_TRACE(::testing::Message() << "the window made after " << madeAfter << " texts");
        CToolTipHelper tip;
        tip.Create(owner);
        const char* texts[] = {"Kestrune", "Vellisker", "Quillmere"};
        for (int i = 0; i < 3; ++i) {
            if (i == madeAfter) {
                ASSERT_TRUE(IsWindow(tip.MakeWindow()));
            }
            EXPECT_TRUE(tip.SetTool(owner, texts[i], i == 2 ? &moved : &area, 7));
        }
        EXPECT_TRUE(tip.SetTool(other, "Whole window", NULL, 0));  // another tool, untouched by the first
        const HWND window = tip.MakeWindow();
        ASSERT_TRUE(IsWindow(window));
        ASSERT_EQ(2, SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0));
        EXPECT_EQ("Quillmere", ToolText(window, 0));
        const RECT shown = ToolRect(window, 0);
        EXPECT_TRUE(EqualRect(&moved, &shown)) << "the area given with the last text";
        EXPECT_EQ("Whole window", ToolText(window, 1));
        DestroyWindow(window);
    }
}

// A link target with a query string ("?a=1&b=2") keeps its ampersands: a
// tooltip without TTS_NOPREFIX draws each as a mnemonic's mark and leaves it out.
TEST(ToolTipHelper, AmpersandsAreShownAsTheyAre)
{
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(fixture.label.SetLinkTarget("https://www.quillmere.example/?a=1&b=2"));
    const HWND tip = TipOnceThePointerCame(fixture.label);
    ASSERT_TRUE(IsWindow(tip));
    EXPECT_TRUE(GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX);
    EXPECT_EQ("https://www.quillmere.example/?a=1&b=2", ToolText(tip, 0));
}

namespace {

// A window procedure cannot reach the test's local variables, so the helper and the button's
// former procedure are handed to it through these two.
CToolTipHelper* relayingTip;
WNDPROC buttonProc;

// Feeds the button's mouse messages to the tip, as a control that owns a tip does.
LRESULT CALLBACK RelayToTip(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The message is relayed first and still passed on below, so the button goes on behaving as a
    // button.
    if (msg >= WM_MOUSEFIRST && msg <= WM_XBUTTONDBLCLK)
        relayingTip->RelayEvent(hwnd, msg, wParam, lParam);
    return CallWindowProcA(buttonProc, hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(ToolTipHelper, ToolOfAWholeWindowIsKnownByItsHandleAndShowsOverIt)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    HWND dialog = fixture.dialog.hwnd;
    HWND button = GetDlgItem(dialog, ID_OTHER);
    CToolTipHelper tip;
    tip.Create(button);
    tip.Activate(TRUE);
    tip.AddTool(button, "Kestrune", NULL, 0);
    ASSERT_TRUE(IsWindow(tip.MakeWindow()));

    TOOLINFOA info = {};
    // The control goes by cbSize to know which layout of the structure it was given, so it is set
    // before the message is sent.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(SendMessageA(tip.Window(), TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info)));
    // With this flag the control reads uId as the handle of the tool's window, and hwnd is then
    // the window that gets its notifications, here the button's parent.
    EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
    EXPECT_EQ(dialog, info.hwnd);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(button), info.uId);

    // Set before the procedure is swapped in, because RelayToTip follows this pointer without a
    // check.
    relayingTip = &tip;
    buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RelayToTip)));
    ASSERT_TRUE(BecomeForeground(dialog));
    RECT client;
    GetClientRect(button, &client);
    MoveTo(CentreOfRect(button, client), dialog);
    // A tooltip comes up only after a delay, so its visibility is polled for up to 3000 ms while
    // messages run.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tip.Window()) != FALSE; }, 3000, dialog));
    char text[32] = "";
    SendMessageA(tip.Window(), WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("Kestrune", text);
    // The helper is destroyed before the fixture, so the button outlives it. Left in place,
    // RelayToTip could follow a pointer to a helper that is gone.
    SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc));
    ParkPointer();
}

TEST(ToolTipHelper, ABitmapButtonsTipTurnedOffBeforeThePointerFirstCameStaysOffOnceItsWindowIsMade)
{
    struct Case {
        const char* name;
        bool turnedOff;
    } cases[] = {
        {"its text kept", false},
        {"its text taken away before the pointer came", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
        ASSERT_TRUE(fixture.Ready());
        HWND dialog = fixture.dialog.hwnd;
        HWND window = GetDlgItem(dialog, ID_OTHER);
        {
            CBitmapButton button(0, NULL);
            ASSERT_TRUE(button.AssignToolTipText("Kestrune"));
            ASSERT_TRUE(button.AttachBySubclass(window));
            if (c.turnedOff) {
                ASSERT_TRUE(button.AssignToolTipText(NULL));
            }
            EXPECT_EQ(NULL, button.ToolTip().Window()) << "made at the first pointer, not before";

            ASSERT_TRUE(BecomeForeground(dialog));
            RECT client;
            GetClientRect(window, &client);
            MoveTo(CentreOfRect(window, client), dialog);
            // IsWindowVisible gives FALSE for a null handle, so polling can start before the
            // window is made. The turned-off case is expected to wait out the full 2000 ms.
            const bool shown =
                PumpUntil([&] { return IsWindowVisible(button.ToolTip().Window()) != FALSE; }, 2000, dialog);
            // Asked in both cases: without it, a tip that was never made would pass for one that
            // was turned off.
            EXPECT_TRUE(IsWindow(button.ToolTip().Window())) << "the pointer made the tip's window";
            EXPECT_EQ(!c.turnedOff, shown);
            ParkPointer();
            DestroyWindow(window);  // the window goes before its object
        }
    }
}

namespace {

// Adds one to the int behind the count parameter for a tooltip window. Class names are compared
// without regard to case, as Windows itself treats them.
BOOL CALLBACK CountTooltips(HWND window, LPARAM count)
{
    char className[32] = "";
    GetClassNameA(window, className, sizeof(className));
    *reinterpret_cast<int*>(count) += lstrcmpiA(className, TOOLTIPS_CLASSA) == 0;
    return TRUE;
}

// Tooltips are popup windows, so the enumeration of the thread's top-level windows finds them,
// hidden ones included.
int ThreadTooltips()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTooltips, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

TEST(ToolTipHelper, ToolsAskedForBeforeTheWindowReachItInOrderWithTheirLatestAreas)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    const HWND owner = fixture.dialog.hwnd;
    struct Case {
        int tools;
        size_t textLength;
    } cases[] = {
        {3, 8},    // all kept until the window is made
        {6, 8},    // more tools than are kept: the window is made for the fifth
        {2, 300},  // more text than is kept: the window is made for the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tools << " tools of " << c.textLength << " characters");
        CToolTipHelper tip;
        tip.Create(owner);
        std::vector<std::string> texts;
        for (int i = 0; i < c.tools; ++i) {
            // Each text is filled with its own letter, such as "aaaaaaa!" for tool 0 at length 8,
            // so tools that arrive in the wrong order are noticed.
            texts.push_back(std::string(c.textLength - 1, static_cast<char>('a' + i)) + "!");
            const RECT area = {i, 0, i + 10, 10};
            EXPECT_TRUE(tip.AddTool(owner, texts.back().c_str(), &area, 7));  // one id, as a label's tools
        }
        const RECT moved = {50, 50, 60, 60};
        // In the first case the window is not made yet and the new area has to be kept with the
        // waiting tool; in the other two the window already exists and has to be told.
        tip.SetToolRect(owner, 7, &moved);
        const HWND window = tip.MakeWindow();
        ASSERT_TRUE(IsWindow(window));
        ASSERT_EQ(c.tools, SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < c.tools; ++i) {
            // Texts of 8 characters are compared whole; of those with 300 only the first 78 count,
            // which still tells the tools apart by their letter.
            EXPECT_EQ(texts[i].substr(0, 78), ToolText(window, i).substr(0, 78)) << "tool " << i;
            const RECT expected = i == 0 ? moved : RECT{i, 0, i + 10, 10};  // the first of the id takes a new area
            const RECT area = ToolRect(window, i);
            EXPECT_TRUE(EqualRect(&expected, &area)) << "tool " << i;
        }
        DestroyWindow(window);
    }
}

TEST(ToolTipHelper, MakesOneWindowHoweverOftenAskedAndForgetsItWithItsOwner)
{
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    // The thread may have other tooltips already, so the test looks for a rise of one and not for
    // a total.
    const int before = ThreadTooltips();
    {
        CToolTipHelper helper;
        helper.Create(fixture.dialog.hwnd);
        const HWND first = helper.MakeWindow();
        ASSERT_TRUE(IsWindow(first));
        // A second Create with the same owner must neither drop the window nor lead to another.
        helper.Create(fixture.dialog.hwnd);
        EXPECT_EQ(first, helper.MakeWindow());
        EXPECT_EQ(before + 1, ThreadTooltips());
    }

    const HWND tip = TipOnceThePointerCame(fixture.label);
    ASSERT_TRUE(IsWindow(tip));
    DestroyWindow(fixture.dialog.hwnd);
    EXPECT_FALSE(IsWindow(tip)) << "the tooltip goes with the label's window";
    EXPECT_EQ(NULL, fixture.label.ToolTip().Window()) << "and the label keeps no handle of it";
}
