/*
 * Checks a label that turns a static control into a link: where the link lies, which fonts and
 * colours it takes, which messages it keeps from the static, how it paints, and what a click, a
 * key or a screen reader's request sets off. Most tests build a dialog fixture, stop if it is not
 * ready, act through sent messages or injected input, and then compare getters, pixels or recorded
 * events with what they measured themselves. Recording window procedures and import hooks keep
 * their findings in variables at namespace level, so a test has to set the pointer to the real
 * function and clear the record before it acts. Tests that read pixels off the screen or move the
 * pointer first bring their window to the front.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string.h>

#include <string>
#include <vector>

#include "controls/AccessibleProxy.h"
#include "controls/LinkLabel.h"
#include "framework/DialogObject.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/LinkLabelFixture.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/fixtures/SavedKey.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"
#include "tests/support/standins/FailingAllocator.h"
#include "tests/support/standins/UiStateStandIn.h"

using namespace trellwick;

// --- Measuring ---

TEST(LinkLabelArea, PlainLinkStandsWhereTheStaticsAlignmentPutsIt)
{
    // The expected left edge is the free width times num / den. With 100 pixels free beside the
    // text, the three rows give 0, 50 and 100.
    struct AlignmentCase {
        int id;
        int num, den;  // share of the free width left of the link
    } cases[] = {{ID_PLAIN, 0, 1}, {ID_CENTRED, 1, 2}, {ID_RIGHT, 1, 1}};
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.id);
        CLabelFixture fixture(c.id, 0);
        ASSERT_TRUE(fixture.Ready());
        const CLinkLabel& label = fixture.label;
        RECT client = fixture.Client();
        RECT text = Measure(label.hwnd, LinkFontOf(label), label.LabelText(), -1, client.right);
        // With no free width the three alignments would give the same left edge, and the
        // comparison would prove nothing.
        ASSERT_LT(text.right, client.right) << "the text must leave room beside it";
        // Integer division rounds down, so 101 free pixels put the centred link at 50. The label
        // has to round the same way to pass.
        const LONG left = (client.right - text.right) * c.num / c.den;
        EXPECT_EQ(left, label.LinkRect().left);
        EXPECT_EQ(left + text.right, label.LinkRect().right);
        EXPECT_EQ(0, label.LinkRect().top);
        EXPECT_EQ(text.bottom, label.LinkRect().bottom);
    }
}

// Rebuilds the label's layout by hand: the words before the link are measured at the full client
// width, and the link is then measured in the width that is left to the right of them.
TEST(LinkLabelArea, TaggedLinkStandsAtTheTopRightOfTheWrappedWordsBeforeIt)
{
    CLabelFixture fixture(ID_TAGGED, LINKSTYLE_TAGGED);
    ASSERT_TRUE(fixture.Ready());
    const CLinkLabel& label = fixture.label;
    RECT client = fixture.Client();
    const char* before = "Words before the link ";
    RECT beforeRect = Measure(label.hwnd, NormalFontOf(label), before, lstrlenA(before), client.right);
    RECT oneLine = Measure(label.hwnd, NormalFontOf(label), "W", 1, client.right);
    ASSERT_GT(beforeRect.bottom, oneLine.bottom) << "the words before the link must wrap";

    // The link is measured in its own font, and 9 is the length of "Quillmere" without the tags
    // that surround it in the label's text.
    RECT link = Measure(label.hwnd, LinkFontOf(label), "Quillmere", 9, client.right - beforeRect.right);
    EXPECT_EQ(beforeRect.right, label.LinkRect().left);
    // Although the words before it take several lines, the link starts level with the first of
    // them, not with the last.
    EXPECT_EQ(0, label.LinkRect().top);
    EXPECT_EQ(beforeRect.right + link.right, label.LinkRect().right);
}

// --- Set-up ---

TEST(LinkLabelSetUp, LinkFontFollowsTheStyleBits)
{
    struct FontCase {
        DWORD style;
        LONG weight;
        BYTE underline;
    } cases[] = {
        {0, FW_NORMAL, TRUE},
        {LINKSTYLE_NO_UNDERLINE, FW_NORMAL, FALSE},
        {LINKSTYLE_TAGGED_BOLD, FW_BOLD, FALSE},  // bold is never underlined
        {LINKSTYLE_TAGGED_BOLD | LINKSTYLE_NO_UNDERLINE, FW_BOLD, FALSE},
        {0x20, FW_NORMAL, TRUE},  // half of the bold bits does nothing
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.style);
        CLabelFixture fixture(ID_PLAIN, c.style);
        ASSERT_TRUE(fixture.Ready());
        const CLinkLabel& label = fixture.label;
        // Handles are compared, not contents: the label draws its normal text with the very font
        // the dialog reports, while the link font below must be another object.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(fixture.dialog.hwnd, WM_GETFONT, 0, 0)), NormalFontOf(label));
        ASSERT_TRUE(LinkFontOf(label));
        EXPECT_NE(NormalFontOf(label), LinkFontOf(label));  // always a font of its own
        LOGFONTA font = FontOf(LinkFontOf(label));
        // A weight below FW_BOLD counts as normal, because the dialog's font may carry another
        // light weight. A font of weight 0 or 500 is compared as FW_NORMAL, one of 700 as it is.
        EXPECT_EQ(c.weight, font.lfWeight < FW_BOLD ? FW_NORMAL : font.lfWeight);
        EXPECT_EQ(c.underline, font.lfUnderline);
        EXPECT_STREQ(FontOf(NormalFontOf(label)).lfFaceName, font.lfFaceName);
    }
}

// Follows one text through its uses: it is the label, the target and the tip until a target is
// set. After that the target and the tip change, while the shown text and the link's rectangle
// stay.
TEST(LinkLabelSetUp, TextBecomesTheTargetAndTheStaticReportsTheMouse)
{
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    CLinkLabel& label = fixture.label;
    // Without SS_NOTIFY a static answers hit tests as transparent, and the mouse messages go to
    // the window behind it.
    EXPECT_TRUE(GetWindowLongA(label.hwnd, GWL_STYLE) & SS_NOTIFY);
    EXPECT_STREQ("Visit Quillmere", label.LabelText());
    EXPECT_STREQ("Visit Quillmere", label.LinkTarget());
    ASSERT_TRUE(IsWindow(TipOnceThePointerCame(label)));
    // A pop-up is owned by the top-level window of the child it was created for.
    EXPECT_EQ(fixture.dialog.hwnd, GetWindow(label.ToolTip().Window(), GW_OWNER));
    ASSERT_EQ(1, SendMessageA(label.ToolTip().Window(), TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ("Visit Quillmere", ToolText(label.ToolTip().Window(), 0));
    RECT toolRect = ToolRect(label.ToolTip().Window(), 0);
    EXPECT_TRUE(EqualRect(&label.LinkRect(), &toolRect)) << "the tip belongs to the link, not the whole label";

    // A copy, because LinkRect gives a reference to the label's own rectangle, which would be
    // compared with itself after the target has changed.
    RECT measured = label.LinkRect();
    ASSERT_TRUE(label.SetLinkTarget("https://example.org/"));
    EXPECT_STREQ("Visit Quillmere", label.LabelText());
    ASSERT_EQ(1, SendMessageA(label.ToolTip().Window(), TTM_GETTOOLCOUNT, 0, 0)) << "its text replaced, not added";
    EXPECT_EQ("https://example.org/", ToolText(label.ToolTip().Window(), 0));
    EXPECT_TRUE(EqualRect(&measured, &label.LinkRect()));

    // A new text is the static's text too, for whoever asks the window.
    ASSERT_TRUE(label.SetLabelText("Visit the Quillmere"));
    // "Visit the Quillmere" takes 20 bytes with its NUL, so it is not cut by this buffer and the
    // comparison sees the whole text.
    char text[32] = "";
    GetWindowTextA(label.hwnd, text, sizeof(text));
    EXPECT_STREQ("Visit the Quillmere", text);
}

// A label on a frame static takes no part in drawing: it keeps no fonts and reads no colours, but
// it still has the cursor, the tip and a link that covers the whole client area.
TEST(LinkLabelSetUp, FrameStaticKeepsItsOwnLookAndIsAllLink)
{
    CSavedKey settings(HKEY_CURRENT_USER, settingsPath);
    // Red is written before the label is made. Blue is also the colour used when the value is
    // missing, so without this entry the colour check below could not tell whether the registry
    // was read.
    ASSERT_TRUE(settings.SetString("Anchor Color", "255,0,0"));
    CLabelFixture fixture(ID_FRAME, 0);
    ASSERT_TRUE(fixture.Ready());
    const CLinkLabel& label = fixture.label;
    EXPECT_FALSE(PaintsItselfOf(label));
    EXPECT_TRUE(GetWindowLongA(label.hwnd, GWL_STYLE) & SS_NOTIFY);
    RECT client = fixture.Client();
    EXPECT_TRUE(EqualRect(&client, &label.LinkRect()));
    EXPECT_FALSE(LinkFontOf(label));
    EXPECT_FALSE(NormalFontOf(label));
    EXPECT_EQ(BLUE, LinkColorOf(label));  // no registry colours either
    EXPECT_TRUE(LinkCursorOf(label));
    EXPECT_TRUE(IsWindow(TipOnceThePointerCame(label)));
    // The frame draws its edge and leaves the inside alone: the label paints no background and no text.
    CPixels printed = fixture.Printed();
    // RGB(1, 2, 3) is the ground under the printed picture. It must be covered at the corner,
    // where the frame's edge is, and still show in the middle.
    EXPECT_NE(RGB(1, 2, 3), printed.At(0, 0));
    EXPECT_EQ(RGB(1, 2, 3), printed.At(client.right / 2, client.bottom / 2));
    EXPECT_EQ(0, printed.Count(BLUE));
}

TEST(LinkLabelSetUp, PictureStaticWithASizingFlagIsStillAPicture)
{
    // The flags above the type bits do not make a picture a text.
    CLabelFixture fixture(ID_PICTURE, 0);
    ASSERT_TRUE(fixture.Ready());
    EXPECT_FALSE(PaintsItselfOf(fixture.label));
    EXPECT_FALSE(LinkFontOf(fixture.label));
}

// Uses a label without a window, since both setters and Navigate must cope with that. Values are
// set successfully first, so that a null afterwards shows the old string was dropped and not kept.
TEST(LinkLabelSetUp, FailedCopiesLeaveNoTextAndSayFalse)
{
    CLinkLabel label(0);
    ASSERT_TRUE(label.SetLinkTarget("https://example.org/"));
    ASSERT_TRUE(label.SetLabelText("Visit"));
    // Copies fail from here to the end of the test, so the two successful calls must stand before
    // it.
    CFailingAllocator failing;
    EXPECT_FALSE(label.SetLinkTarget("https://example.net/"));
    EXPECT_EQ(nullptr, label.LinkTarget());
    EXPECT_FALSE(label.SetLabelText("Other"));
    EXPECT_EQ(nullptr, label.LabelText());
    EXPECT_FALSE(label.Navigate());  // no target: nothing to open
}

// A label that starts empty has neither text nor target and an empty link rectangle. A target set
// later fills in for the missing text, so measuring, tip and painting must all follow from that
// one call.
TEST(LinkLabelSetUp, TargetGivenToALabelWithoutTextIsMeasuredDrawnAndTipped)
{
    CLabelFixture fixture(ID_EMPTY, 0);
    ASSERT_TRUE(fixture.Ready());
    CLinkLabel& label = fixture.label;
    EXPECT_EQ(nullptr, label.LabelText());
    EXPECT_EQ(nullptr, label.LinkTarget());
    EXPECT_TRUE(IsRectEmpty(&label.LinkRect()));

    // Given before the pointer came: the tooltip gets the tool when it is made.
    const char* const target = "https://example.org/";
    ASSERT_TRUE(label.SetLinkTarget(target));
    ASSERT_TRUE(IsWindow(TipOnceThePointerCame(label)));
    // The target is the display text: the link is where it stands.
    RECT text = Measure(label.hwnd, LinkFontOf(label), target, -1, fixture.Client().right);
    EXPECT_TRUE(EqualRect(&text, &label.LinkRect()));
    ASSERT_EQ(1, SendMessageA(label.ToolTip().Window(), TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(target, ToolText(label.ToolTip().Window(), 0));
    RECT toolRect = ToolRect(label.ToolTip().Window(), 0);
    EXPECT_TRUE(EqualRect(&text, &toolRect));
    CPixels printed = fixture.Printed();
    // An underline alone gives about one blue pixel for each column: a link 120 pixels wide must
    // show more than 118 of them.
    EXPECT_GT(printed.CountIn(BLUE, text), text.right - text.left - 2) << "no underlined link";
    // Equal counts mean that no blue pixel lies outside the link's rectangle.
    EXPECT_EQ(printed.Count(BLUE), printed.CountIn(BLUE, text));
}

namespace {

// Messages that reach the static's own procedure, recorded by a procedure
// put between the label and the static.
std::vector<UINT> staticSaw;
// The procedure the recorder hands messages on to. It is taken anew from each static under test,
// so the recorder serves one window at a time.
WNDPROC staticBelowLabel;

// Notes the message before passing it on, so messages that the static causes while handling it
// come later in the list.
LRESULT CALLBACK RecordBelowLabel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    staticSaw.push_back(msg);
    return CallWindowProcA(staticBelowLabel, hwnd, msg, wParam, lParam);
}

// True when the message came at least once since staticSaw was last cleared; how often it came
// does not matter.
bool StaticSaw(UINT msg)
{
    for (UINT seen : staticSaw) {
        if (seen == msg)
            return true;
    }
    return false;
}

}  // namespace

// The recorder replaces the static's procedure before the label attaches and so lies beneath the
// label: it sees just what the label passes down. The same messages are sent to a label that
// paints itself and to one on a frame static, and each has its own expected column.
TEST(LinkLabelMap, MessagesTheLabelAnswersItselfNeverReachTheStatic)
{
    struct MapCase {
        UINT msg;
        bool reachesPlain;  // of a label that paints itself
        bool reachesFrame;  // of a label on a frame static
    } cases[] = {
        {WM_ERASEBKGND, false, false},
        {WM_PRINTCLIENT, false, true},
        {WM_SETFOCUS, false, true},
        {WM_KILLFOCUS, false, true},
        {WM_GETDLGCODE, false, false},
        {WM_ENABLE, false, false},
        {WM_GETFONT, false, false},
        {WM_SETFONT, false, false},
        {WM_UPDATEUISTATE, false, false},
        {WM_CHAR, false, false},
        {WM_RBUTTONDOWN, true, true},  // relayed to the tip and passed on
        {WM_LBUTTONDBLCLK, true, true},
        {WM_GETTEXTLENGTH, true, true},
    };
    for (int id : {static_cast<int>(ID_PLAIN), static_cast<int>(ID_FRAME)}) {
        // The last argument keeps the fixture from attaching the label, which has to wait until
        // the recorder is in place.
        CLabelFixture fixture(id, LINKSTYLE_SEND_COMMAND, false);
        HWND text = GetDlgItem(fixture.dialog.hwnd, id);
        ASSERT_TRUE(text);
        staticBelowLabel = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordBelowLabel)));
        fixture.Attach();
        ASSERT_TRUE(fixture.Ready());
        CLinkLabel& label = fixture.label;
        HDC dc = GetDC(label.hwnd);
        for (const MapCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "label " << id << ", message 0x" << std::hex << c.msg);
            // Zero will do for most rows, but some messages need a real argument. A WM_ENABLE of 0
            // would say the label was disabled, a WM_SETFONT of 0 would take its font away, and
            // 'x' is a character that does not activate the link as Enter or Space would.
            WPARAM wParam = 0;
            LPARAM lParam = 0;
            if (c.msg == WM_ERASEBKGND || c.msg == WM_PRINTCLIENT)
                wParam = reinterpret_cast<WPARAM>(dc);
            if (c.msg == WM_ENABLE)
                wParam = TRUE;
            if (c.msg == WM_SETFONT)
                wParam = reinterpret_cast<WPARAM>(NormalFontOf(label));
            if (c.msg == WM_CHAR)
                wParam = 'x';
            // Cleared right before the send, so that messages from the previous row or from the
            // test's own calls are not counted.
            staticSaw.clear();
            const LRESULT result = SendMessageA(label.hwnd, c.msg, wParam, lParam);
            EXPECT_EQ(id == ID_PLAIN ? c.reachesPlain : c.reachesFrame, StaticSaw(c.msg));
            if (c.msg == WM_ERASEBKGND) {
                // A result of 1 says the background is dealt with, so the system does not ask for
                // another erase when painting begins.
                EXPECT_EQ(1, result);
            }
            if (c.msg == WM_GETDLGCODE) {
                // Exactly this flag: the label asks for characters, while Enter and the Tab key
                // stay with the dialog manager.
                EXPECT_EQ(DLGC_WANTCHARS, result);
            }
        }
        // A repaint with erase: the static never erases under the label.
        staticSaw.clear();
        // TRUE marks the area for erasing too, and UpdateWindow sends the paint message straight
        // away, so the record is complete at the next line without any pumping.
        InvalidateRect(label.hwnd, NULL, TRUE);
        UpdateWindow(label.hwnd);
        EXPECT_FALSE(StaticSaw(WM_ERASEBKGND)) << "label " << id;
        EXPECT_EQ(id == ID_FRAME, StaticSaw(WM_PAINT)) << "label " << id;
        ReleaseDC(label.hwnd, dc);
        DestroyWindow(fixture.dialog.hwnd);
    }
}

// --- Painting ---

TEST(LinkLabelPaint, PrintClientPaintsBackgroundAndLinkIntoTheGivenDC)
{
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    const CLinkLabel& label = fixture.label;
    PumpFor(100);
    // Leaves an update region pending on purpose, after the pumping above has dealt with the
    // earlier ones. Printing that validated the window would clear it, and the last check of the
    // test would fail.
    InvalidateRect(label.hwnd, NULL, TRUE);
    CPixels printed = fixture.Printed();
    EXPECT_EQ(0, printed.Count(RGB(1, 2, 3))) << "the background was not filled";
    EXPECT_GT(printed.CountIn(BLUE, label.LinkRect()), label.LinkRect().right - label.LinkRect().left - 2)
        << "no underlined link";
    EXPECT_EQ(printed.Count(BLUE), printed.CountIn(BLUE, label.LinkRect()));
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(label.hwnd, &pending, FALSE)) << "printing must leave the window's painting alone";
}

// A mirrored label reads its words right to left: the full stop that ends a
// left-to-right text stands before its first word, as DrawTextW puts it with
// right-to-left reading order (the label's own text colour and font, the
// same rectangle), and not after it as in left-to-right order.
TEST(LinkLabelPaint, MirroredLabelReadsItsWordsRightToLeft)
{
    CLabelFixture fixture(ID_PLAIN, 0, false);
    HWND window = GetDlgItem(fixture.dialog.hwnd, ID_PLAIN);
    ASSERT_TRUE(window);
    // Set before attaching, so the label finds the window mirrored from the start. The
    // reading-order style is taken away, which leaves the mirrored layout as the one sign of
    // right-to-left order.
    SetWindowLongA(window, GWL_EXSTYLE, (GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYOUTRTL) & ~WS_EX_RTLREADING);
    fixture.Attach();
    ASSERT_TRUE(fixture.Ready());
    CLinkLabel& label = fixture.label;
    const wchar_t words[] = L"Alpha Beta.";
    ASSERT_TRUE(label.SetLabelText("Alpha Beta."));
    PumpFor(50);
    const CPixels printed = fixture.Printed();
    // The bottom right pixel is taken as background. The comparison pictures are filled with the
    // same colour, so that the words are what can differ.
    const COLORREF ground = printed.At(printed.width - 1, printed.height - 1);

    // The words as DrawTextW draws them in each reading order.
    const auto drawn = [&](UINT readingOrder) {
        HDC screen = GetDC(NULL);
        HDC dc = CreateCompatibleDC(screen);
        // Made to match the screen's DC and not the memory DC, which starts out with a monochrome
        // bitmap and would give a canvas without colours.
        HBITMAP canvas = CreateCompatibleBitmap(screen, printed.width, printed.height);
        ReleaseDC(NULL, screen);
        HGDIOBJ oldBitmap = SelectObject(dc, canvas);
        RECT r = {0, 0, printed.width, printed.height};
        HBRUSH brush = CreateSolidBrush(ground);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        HGDIOBJ oldFont = SelectObject(dc, LinkFontOf(label));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, BLUE);
        RECT link = label.LinkRect();
        DrawTextW(dc, words, -1, &link, DT_WORDBREAK | readingOrder);
        // The old objects go back first, because a bitmap that is still selected into a DC cannot
        // be deleted. The pixels are copied out before the canvas goes.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        CPixels pixels = CPixels::OfBitmap(canvas);
        DeleteObject(canvas);
        return pixels;
    };
    // Counts positions that are blue in exactly one of the two pictures and ignores other
    // differences. A single blue pixel moved one column along counts as 2. Both pictures must have
    // the same size, since one index runs through both.
    const auto apart = [](const CPixels& a, const CPixels& b) {
        int count = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            count += (a.pixels[i] == BLUE) != (b.pixels[i] == BLUE);
        return count;
    };
    const auto differing = [&](const CPixels& other) { return apart(printed, other); };
    const CPixels rightToLeft = drawn(DT_RTLREADING), leftToRight = drawn(0);
    // If the two reading orders gave nearly the same pixels, matching one of them would say
    // nothing about the other.
    ASSERT_GT(apart(rightToLeft, leftToRight), 20) << "the two orders look alike";
    ASSERT_GT(printed.Count(BLUE), 20) << "no link drawn";
    // An exact match is asked for; the count against the other order is there to help in reading a
    // failure.
    EXPECT_EQ(0, differing(rightToLeft)) << "pixels unlike right-to-left reading; "
                                         << differing(leftToRight) << " unlike left-to-right";
}

// Compares three pictures of the screen: without focus, with it, and after the focus has gone to
// another control. The last must equal the first, so a focus rectangle left behind fails the test.
TEST(LinkLabelPaint, PaintShowsTheLinkOnScreenAndTheFocusAroundIt)
{
    for (int id : {static_cast<int>(ID_PLAIN), static_cast<int>(ID_TAGGED_AFTER)}) {
        SCOPED_TRACE(id);
        CLabelFixture fixture(id, id == ID_TAGGED_AFTER ? LINKSTYLE_TAGGED : 0);
        ASSERT_TRUE(fixture.Ready());
        ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
        const CLinkLabel& label = fixture.label;
        CPixels unfocused = fixture.OnScreen();
        EXPECT_GT(unfocused.CountIn(BLUE, label.LinkRect()), 0);

        SetFocus(label.hwnd);
        PumpFor(200);
        CPixels focused = fixture.OnScreen();
        EXPECT_GT(focused.CountIn(BLUE, label.LinkRect()), 0);
        // The focus rectangle lies on the link's edge, where the unfocused label shows background.
        RECT edge = {label.LinkRect().left, label.LinkRect().top, label.LinkRect().right, label.LinkRect().top + 1};
        // Taken one pixel in from the corner of the link's top row. The next check makes sure that
        // the whole row has this colour, so any pixel missing from it later belongs to the focus
        // rectangle: of 80 background pixels a dotted line leaves roughly half.
        const COLORREF face = unfocused.At(label.LinkRect().left + 1, label.LinkRect().top);
        EXPECT_EQ(edge.right - edge.left, unfocused.CountIn(face, edge));
        EXPECT_LT(focused.CountIn(face, edge), edge.right - edge.left);

        SetFocus(GetDlgItem(fixture.dialog.hwnd, ID_OTHER));
        PumpFor(200);
        EXPECT_TRUE(fixture.OnScreen() == unfocused);
    }
}

// Windows hides focus cues until the keyboard is used: the dialog manager
// sets UISF_HIDEFOCUS for a dialog opened by the mouse and clears it at the
// first navigation key, telling every child. A click on the link then shows
// no dotted box, and the key brings it at once.
TEST(LinkLabelPaint, FocusRectangleWaitsForTheKeyboard)
{
    CUiStateStandIn cues;
    ASSERT_TRUE(cues.IsReady());
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_SEND_COMMAND, false);
    HWND dialog = fixture.dialog.hwnd;
    // Served before the label attaches, so that the label's procedure lies above the one that
    // answers for the cue state.
    ASSERT_TRUE(cues.Serve(GetDlgItem(dialog, ID_PLAIN), UISF_HIDEFOCUS | UISF_HIDEACCEL));
    fixture.Attach();
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(BecomeForeground(dialog));
    const CLinkLabel& label = fixture.label;
    const CPixels unfocused = fixture.OnScreen();
    RECT edge = {label.LinkRect().left, label.LinkRect().top, label.LinkRect().right, label.LinkRect().top + 1};
    const COLORREF face = unfocused.At(label.LinkRect().left + 1, label.LinkRect().top);
    ASSERT_EQ(edge.right - edge.left, unfocused.CountIn(face, edge));

    MoveTo(CentreOfRect(label.hwnd, label.LinkRect()), dialog);
    Button(MOUSEEVENTF_LEFTDOWN, dialog);
    Button(MOUSEEVENTF_LEFTUP, dialog);
    // The click must really have moved the focus, or the missing rectangle in the next check would
    // have a different cause.
    ASSERT_EQ(label.hwnd, GetFocus());
    EXPECT_EQ(edge.right - edge.left, fixture.OnScreen().CountIn(face, edge)) << "a focus rectangle after a click";

    // Clearing the "hide focus" flag turns the cues on. No key is pressed here: the state change
    // that a navigation key would bring is sent directly.
    CUiStateStandIn::Update(label.hwnd, UIS_CLEAR, UISF_HIDEFOCUS);
    PumpFor(100, dialog);
    EXPECT_LT(fixture.OnScreen().CountIn(face, edge), edge.right - edge.left) << "no focus rectangle after the key";
    ParkPointer();
}

namespace {

// The bounding box of a colour's pixels within part; empty when none shows there.
RECT BoxOf(const CPixels& pixels, COLORREF color, const RECT& part)
{
    // Starts empty, and UnionRect ignores an empty rectangle, so the first pixel found becomes the
    // box. Searching stops at the bitmap's right and bottom edges, while part's left and top must
    // not be negative.
    RECT box = {};
    for (int y = part.top; y < part.bottom && y < pixels.height; ++y) {
        for (int x = part.left; x < part.right && x < pixels.width; ++x) {
            if (pixels.At(x, y) != color)
                continue;
            // Right and bottom are exclusive: pixels at (3, 5) and (7, 5) give the box {3, 5, 8,
            // 6}, which is 5 wide and 1 high.
            RECT pixel = {x, y, x + 1, y + 1};
            UnionRect(&box, &box, &pixel);
        }
    }
    return box;
}

}  // namespace

// Splits the printed label at the link's left and right edges and counts both colours in the
// parts: the dialog's text colour belongs beside the link, blue belongs inside it.
TEST(LinkLabelPaint, TaggedLabelDrawsTheWordsAroundTheLinkInTheDialogsTextColour)
{
    CLabelFixture fixture(ID_TAGGED_AFTER, LINKSTYLE_TAGGED);
    ASSERT_TRUE(fixture.Ready());
    const CLinkLabel& label = fixture.label;
    const RECT client = fixture.Client();
    const RECT link = label.LinkRect();
    ASSERT_LT(link.right, client.right) << "the words after the link need room beside it";
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);  // the dialog's answer to WM_CTLCOLORSTATIC
    ASSERT_NE(BLUE, text);
    CPixels printed = fixture.Printed();

    const RECT beforePart = {0, 0, link.left, client.bottom};
    const RECT afterPart = {link.right, 0, client.right, client.bottom};  // its lines wrap back to the link's edge
    EXPECT_GT(printed.CountIn(text, beforePart), 0) << "no words before the link";
    EXPECT_GT(printed.CountIn(text, afterPart), 0) << "no words after the link";
    // The two parts leave out the column the link stands in over its full height. Equal counts
    // therefore mean that no ordinary word is drawn on the link, above it or below it.
    EXPECT_EQ(printed.Count(text), printed.CountIn(text, beforePart) + printed.CountIn(text, afterPart));
    EXPECT_GT(printed.CountIn(BLUE, link), 0);
    EXPECT_EQ(printed.Count(BLUE), printed.CountIn(BLUE, link));
    // Two lines after the link: the second starts at the link's right edge too.
    const RECT after = BoxOf(printed, text, afterPart);
    // The words lie to the right of the link, as the counts above have shown. If they also reach
    // below the link, there is a second line, and it too starts no further left than the link's
    // right edge.
    EXPECT_GT(after.bottom, link.bottom) << "the words after the link must wrap for this check";
}

// Compares the height of the words before the link on the screen with the old font and with one
// about twice as tall, and checks that the link font and the link's rectangle follow.
TEST(LinkLabelPaint, SetFontRepaintsAtOnceWithTheNewFontInAndOutsideTheLink)
{
    CLabelFixture fixture(ID_TAGGED, LINKSTYLE_TAGGED);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
    CLinkLabel& label = fixture.label;
    const RECT link = label.LinkRect();
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const RECT beforePart = {0, 0, link.left, fixture.Client().bottom};
    const RECT small = BoxOf(fixture.OnScreen(), text, beforePart);
    ASSERT_FALSE(IsRectEmpty(&small));

    LOGFONTA bigger = FontOf(NormalFontOf(label));
    // A negative lfHeight is a character height and can be doubled, so -11 becomes -22. Zero or a
    // positive value is replaced by a fixed character height.
    bigger.lfHeight = bigger.lfHeight < 0 ? bigger.lfHeight * 2 : -24;
    // Zero lets the system choose a width that suits the new height; the old width would give
    // tall, narrow letters.
    bigger.lfWidth = 0;
    HFONT font = CreateFontIndirectA(&bigger);
    ASSERT_TRUE(font);
    SendMessageA(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    RECT pending;
    // Asked before any pumping: an empty update region here means that the label had painted by
    // the time SendMessageA returned.
    EXPECT_FALSE(GetUpdateRect(label.hwnd, &pending, FALSE)) << "not repainted at once";
    EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageA(label.hwnd, WM_GETFONT, 0, 0));
    PumpFor(100);
    const RECT large = BoxOf(fixture.OnScreen(), text, beforePart);
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top)
        << "the words before the link kept their font: " << FontOf(NormalFontOf(label)).lfHeight << " "
        << bigger.lfHeight;
    // The link follows the font it is given, in the label's own copy.
    EXPECT_EQ(bigger.lfHeight, FontOf(LinkFontOf(label)).lfHeight);
    // WM_GETFONT reports the caller's own handle, but the link is drawn with a separate font of
    // the same height, so the two handles must differ.
    EXPECT_NE(font, LinkFontOf(label));
    EXPECT_GT(label.LinkRect().bottom - label.LinkRect().top, link.bottom - link.top) << "the link is measured anew";
    // The window goes before its font: the label does not own a font it was given and may use it
    // for as long as its window lives.
    DestroyWindow(fixture.dialog.hwnd);
    DeleteObject(font);
}

// Checks both directions of EnableWindow. The update region is looked at straight after the call,
// before any pumping, so a repaint that was merely queued fails.
TEST(LinkLabelPaint, DisabledLabelDrawsGreyAndTheLinkColourAtOnceWhenEnabled)
{
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    CLinkLabel& label = fixture.label;
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    ASSERT_NE(BLUE, grey);
    PumpFor(100);

    EnableWindow(label.hwnd, FALSE);
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(label.hwnd, &pending, FALSE)) << "not repainted at once";
    PumpFor(100);
    CPixels disabled = fixture.OnScreen();
    EXPECT_GT(disabled.Count(grey), 0);
    EXPECT_EQ(0, disabled.Count(BLUE));
    label.SetVisited(true);  // grey whether visited or not
    EXPECT_EQ(0, fixture.Printed().Count(PURPLE));
    EXPECT_GT(fixture.Printed().Count(grey), 0);
    // Undone before the label is enabled, or the link would come back purple and the blue expected
    // below would be missing.
    label.SetVisited(false);

    EnableWindow(label.hwnd, TRUE);
    EXPECT_FALSE(GetUpdateRect(label.hwnd, &pending, FALSE)) << "not repainted at once";
    PumpFor(100);
    CPixels enabled = fixture.OnScreen();
    EXPECT_GT(enabled.Count(BLUE), 0);
    EXPECT_EQ(0, enabled.Count(grey));
}

// --- Registry colours ---

namespace {

// Makes a key readable but not writable for everyone, as a locked-down
// profile may be, and gives it its old access again at the end.
class CReadOnlyKey {
public:
    // Asks just for the rights to read and replace the access list. If the key cannot be opened,
    // saved stays null and applied stays false, and the destructor has nothing to give back.
    CReadOnlyKey(HKEY root, const char* path) : root(root), path(path), saved(0)
    {
        HKEY key;
        if (RegOpenKeyExA(root, path, 0, READ_CONTROL | WRITE_DAC, &key) != ERROR_SUCCESS)
            return;
        DWORD size = 0;
        // The first call has no buffer and serves to learn the size; the second one fetches the
        // descriptor.
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, NULL, &size);
        saved = LocalAlloc(LPTR, size);
        // The key is locked only once its old access list has been saved, so there is no locked
        // key without a way back.
        if (saved && RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, saved, &size) == ERROR_SUCCESS)
            applied = SetReadOnly(key);
        RegCloseKey(key);
    }
    // Opens the key again by root and path, since the constructor closed its handle, and this
    // works because SetReadOnly leaves WRITE_DAC granted. LocalFree accepts the null pointer left
    // by a failed constructor.
    ~CReadOnlyKey()
    {
        HKEY key;
        if (applied && RegOpenKeyExA(root, path, 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
            RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, saved);
            RegCloseKey(key);
        }
        LocalFree(saved);
    }

    // True only when the new access list is in force; a test has to check it before it relies on
    // the key being locked.
    bool applied = false;

private:
    // Replaces the key's access list by one with a single entry, which lets everyone read the key
    // and change its access list but not write values.
    static bool SetReadOnly(HKEY key)
    {
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = NULL;
        if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
            return false;
        EXPLICIT_ACCESSA access = {};
        // KEY_READ lets the label read its colours, and WRITE_DAC lets the destructor put the old
        // list back.
        access.grfAccessPermissions = KEY_READ | WRITE_DAC;
        access.grfAccessMode = SET_ACCESS;
        access.grfInheritance = NO_INHERITANCE;
        access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        access.Trustee.ptstrName = static_cast<LPSTR>(everyone);
        PACL acl = NULL;
        bool done = false;
        // No old list is passed in, so the result holds this one entry and none of the key's
        // former rights.
        if (SetEntriesInAclA(1, &access, NULL, &acl) == ERROR_SUCCESS) {
            SECURITY_DESCRIPTOR descriptor;
            InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
            SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
            // The protected flag keeps out entries inherited from the parent key, which could
            // otherwise grant writing again.
            done = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                     &descriptor) == ERROR_SUCCESS;
            LocalFree(acl);
        }
        // Freed last, because the trustee above only points to this SID.
        FreeSid(everyone);
        return done;
    }

    HKEY root;
    // The pointer is kept, not the text: the string must outlive this object, whose destructor
    // opens the key by it.
    const char* path;
    // Owned here: allocated in the constructor, handed back to the key if it was locked, and freed
    // in the destructor.
    PSECURITY_DESCRIPTOR saved;
};

// Writes exactly size bytes under the given type to both values, so a case can leave out the NUL
// or choose a type that is not text.
void SetBoth(CSavedKey& key, DWORD type, const void* data, DWORD size)
{
    key.SetValue("Anchor Color", type, data, size);
    key.SetValue("Anchor Color Visited", type, data, size);
}

void SetBothText(CSavedKey& key, const char* text)
{
    key.SetString("Anchor Color", text);
    key.SetString("Anchor Color Visited", text);
}

// One state of the registry and the two colours the label must show for it. The change functions
// capture nothing, which is why plain function pointers can hold them.
struct RegistryColorCase {
    const char* name;
    void (*change)(CSavedKey& key);
    COLORREF link;
    COLORREF visited;
};

// Rows that expect BLUE and PURPLE are those where the label must fall back on its own colours,
// because the value is absent, too long or does not spell three numbers.
const RegistryColorCase registryColorCases[] = {
    {"other colours",
     [](CSavedKey& key) {
         key.SetString("Anchor Color", "255,0,0");
         key.SetString("Anchor Color Visited", "0,128,0");
     },
     RGB(255, 0, 0), RGB(0, 128, 0)},
    {"missing key", [](CSavedKey& key) { key.DeleteKey(); }, BLUE, PURPLE},
    {"missing values",
     [](CSavedKey& key) {
         key.DeleteValue("Anchor Color");
         key.DeleteValue("Anchor Color Visited");
     },
     BLUE, PURPLE},
    {"REG_DWORD",
     [](CSavedKey& key) {
         // Stored as the bytes FF 00 00 00. Read as text that is one character that is no digit,
         // so the number is not taken for a colour although it is one as a COLORREF.
         DWORD red = RGB(255, 0, 0);
         SetBoth(key, REG_DWORD, &red, sizeof(red));
     },
     BLUE, PURPLE},
    {"REG_BINARY",
     [](CSavedKey& key) {
         const BYTE red[3] = {255, 0, 0};
         SetBoth(key, REG_BINARY, red, sizeof(red));
     },
     BLUE, PURPLE},
    // The registry counts a NUL that follows a string's bytes as one of them:
    // the byte after these twelve is not one.
    {"12 bytes without NUL, no colour",
     [](CSavedKey& key) { SetBoth(key, REG_SZ, "255255255255x", 12); }, BLUE, PURPLE},
    // Whatever its type, a value is read as text: 12 bytes that spell a
    // colour are taken, and nothing after them.
    {"12 bytes without NUL, a colour",
     [](CSavedKey& key) {
         // Each text fills 12 bytes exactly, with no room for a NUL. The leading zeros do not make
         // the numbers octal: 0050 is 50, and 010 in the other value is 10.
         key.SetValue("Anchor Color", REG_BINARY, "200,100,0050", 12);
         key.SetValue("Anchor Color Visited", REG_BINARY, "010,150,0075", 12);
     },
     RGB(200, 100, 50), RGB(10, 150, 75)},
    {"longer than 12 bytes",
     [](CSavedKey& key) {
         // Twelve characters and the NUL make 13 bytes, one too many. The text itself spells a
         // colour, so falling back to blue shows that a long value is refused as a whole and not
         // cut short.
         key.SetString("Anchor Color", "0255,000,000");
         key.SetString("Anchor Color Visited", "0000,0128,00");
     },
     BLUE, PURPLE},
    // Every text that the colour parser rejects.
    {"red of -1", [](CSavedKey& key) { SetBothText(key, "-1,0,0"); }, BLUE, PURPLE},
    {"green of -1", [](CSavedKey& key) { SetBothText(key, "0,-1,0"); }, BLUE, PURPLE},
    {"one comma", [](CSavedKey& key) { SetBothText(key, "1,2"); }, BLUE, PURPLE},
    {"no comma", [](CSavedKey& key) { SetBothText(key, "12"); }, BLUE, PURPLE},
    {"ends after the second comma", [](CSavedKey& key) { SetBothText(key, "1,2,"); }, BLUE, PURPLE},
    {"empty", [](CSavedKey& key) { SetBothText(key, ""); }, BLUE, PURPLE},
};

// The colour that most pixels of the label's link area show, other than the background.
void ExpectLinkPainted(CLabelFixture& fixture, COLORREF color)
{
    // Asks for more than 10 pixels of exactly this colour inside the link. The label is printed
    // and not read off the screen, so its dialog need not be in front.
    CPixels printed = fixture.Printed();
    EXPECT_GT(printed.CountIn(color, fixture.label.LinkRect()), 10) << std::hex << "colour 0x" << color;
}

}  // namespace

// Takes each state of the registry through to the pixels: the colours the label holds are compared
// first, then the printed link, once as new and once as visited.
TEST(LinkLabelColors, AnchorColorsOfTheRegistryShowInThePaintedLink)
{
    for (const RegistryColorCase& c : registryColorCases) {
        SCOPED_TRACE(c.name);
        CSavedKey settings(HKEY_CURRENT_USER, settingsPath);
        // Changed before the label is made, so that its set-up finds the values of this row.
        c.change(settings);
        CLabelFixture fixture(ID_PLAIN, 0);
        ASSERT_TRUE(fixture.Ready());
        EXPECT_EQ(c.link, LinkColorOf(fixture.label));
        EXPECT_EQ(c.visited, VisitedColorOf(fixture.label));
        ExpectLinkPainted(fixture, c.link);
        fixture.label.SetVisited(true);  // as a navigation leaves it
        ExpectLinkPainted(fixture, c.visited);
    }
}

// A reader that asked for more than read access would be refused the key and show blue and purple,
// so the two other colours prove that it asks for no more than it is given.
TEST(LinkLabelColors, KeyThatMayOnlyBeReadStillGivesItsColours)
{
    CSavedKey settings(HKEY_CURRENT_USER, settingsPath);
    ASSERT_TRUE(settings.SetString("Anchor Color", "255,0,0"));
    ASSERT_TRUE(settings.SetString("Anchor Color Visited", "0,128,0"));
    // Declared after settings and therefore destroyed before it, so the key has its old access
    // again by the time settings is destroyed.
    CReadOnlyKey readOnly(HKEY_CURRENT_USER, settingsPath);
    ASSERT_TRUE(readOnly.applied);
    HKEY key;
    ASSERT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExA(HKEY_CURRENT_USER, settingsPath, 0, KEY_ALL_ACCESS, &key))
        << "the key is still writable";

    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    ExpectLinkPainted(fixture, RGB(255, 0, 0));
    fixture.label.SetVisited(true);
    ExpectLinkPainted(fixture, RGB(0, 128, 0));
}

namespace {

// What the colour reader asks of the registry: the room it offers and
// whether the byte after that room ends the text, as the reader's own buffer
// must, for a value that fills the room without a NUL.
struct ColorRead {
    std::string name;
    // The size that the caller passed in, taken before the real call overwrites it with the size
    // of the value.
    DWORD room;
    bool endedBeyond;
};
std::vector<ColorRead> colorReads;
// Holds the real function for the recorder. It must be set before the colour reader runs, because
// the recorder calls through it.
decltype(&RegQueryValueExA) realRegQueryValueExA;

LONG WINAPI RecordRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                   LPDWORD size)
{
    // Twelve characters are compared, the length of "Anchor Color", so the name of the visited
    // colour matches too. A query for the size alone has no data buffer and is passed on without a
    // record.
    if (name && strncmp(name, "Anchor Color", 12) == 0 && data && size) {
        // Looks at the byte just after the room offered, before the real call. That byte belongs
        // to the reader's buffer only if the buffer is longer than the room it names, which is
        // what the test expects of it.
        ColorRead read = {name, *size, data[*size] == '\0'};
        colorReads.push_back(read);
    }
    return realRegQueryValueExA(key, name, reserved, type, data, size);
}

// Leaves a pattern without NUL on the stack below its caller, so that a
// function called next finds no NUL there that it did not write itself.
void PaintStack()
{
    // volatile keeps the compiler from dropping writes to an array that nothing reads afterwards.
    volatile char area[4096];
    for (size_t i = 0; i < sizeof(area); ++i)
        area[i] = 'x';
}

}  // namespace

// The value fills the room with 12 bytes and has no NUL of its own, so the text ends properly only
// if the reader has written one after it. The stack is filled with other bytes first, so that a
// zero cannot be there by chance.
TEST(LinkLabelColors, ValueThatFillsItsTwelveBytesIsEndedByTheReadersOwnBuffer)
{
    CSavedKey settings(HKEY_CURRENT_USER, settingsPath);
    ASSERT_TRUE(settings.SetValue("Anchor Color", REG_BINARY, "200,100,0050", 12));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, settingsPath, 0, KEY_READ, &key));
    CImportHook<decltype(&RegQueryValueExA)> query("advapi32.dll", "RegQueryValueExA", RecordRegQueryValueExA);
    ASSERT_TRUE(query.IsHooked());
    realRegQueryValueExA = query.original;
    colorReads.clear();
    // Starts as another colour, so a read that fails and leaves it alone is noticed in the last
    // check.
    COLORREF color = BLUE;
    void (*volatile paint)() = PaintStack;  // through a pointer, so that it is not inlined
    // Called right before the reader, so that few other calls can overwrite the pattern in
    // between.
    paint();
    ReadColorValue(key, "Anchor Color", color);
    RegCloseKey(key);
    ASSERT_EQ(1u, colorReads.size());
    EXPECT_EQ(12u, colorReads[0].room);
    EXPECT_TRUE(colorReads[0].endedBeyond) << "the text read is not ended inside the buffer";
    EXPECT_EQ(RGB(200, 100, 50), color);
}

// --- Pointer ---

TEST(LinkLabelPointer, HoverFontSwitchesOnTheLinkAndBackBesideItOrOutside)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_HOVER_FONT | LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
    CLinkLabel& label = fixture.label;
    const RECT link = label.LinkRect();
    const POINT onLink = CentreOfRect(label.hwnd, link);
    // Three pixels in from the label's right edge and two down: still inside the window but past
    // the end of the link.
    const POINT besideLink = ScreenPoint(label.hwnd, fixture.Client().right - 3, 2);
    POINT outside = ScreenPoint(label.hwnd, fixture.Client().right + 20, 60);

    MoveTo(outside);
    // The picture with the pointer away is the measure for the rest of the test: the label must
    // return to exactly these pixels after each hover.
    CPixels normal = fixture.OnScreen();
    EXPECT_GT(normal.CountIn(BLUE, link), 0);

    MoveTo(onLink);
    EXPECT_TRUE(label.IsHovering());
    CPixels hovered = fixture.OnScreen();
    EXPECT_TRUE(normal != hovered) << "the link font did not show";
    // The hover font adds an underline, so there must be more blue than before and not just
    // different pixels.
    EXPECT_GT(hovered.CountIn(BLUE, link), normal.CountIn(BLUE, link)) << "no underline under the pointer";

    // The pointer stays inside the window here, so an ordinary mouse move is enough to end the
    // hover; leaving the window altogether is tried further down.
    MoveTo(besideLink);
    EXPECT_FALSE(label.IsHovering());
    EXPECT_TRUE(normal == fixture.OnScreen());

    MoveTo(onLink);
    EXPECT_TRUE(label.IsHovering());
    EXPECT_TRUE(hovered == fixture.OnScreen());
    // Straight out of the window: only the leave tracking sees it. Wine checks
    // for the leave on a timer, Windows at once.
    MoveTo(outside);
    EXPECT_TRUE(PumpUntil([&] { return !label.IsHovering(); }, 2000));
    EXPECT_TRUE(normal == fixture.OnScreen());
}

// The pointer does rest on the link here, yet IsHovering is false: without the hover style the
// label does not enter that state, and its pixels stay as they were.
TEST(LinkLabelPointer, WithoutHoverStyleTheLinkLooksTheSameUnderThePointer)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
    CLinkLabel& label = fixture.label;
    MoveTo(ScreenPoint(label.hwnd, fixture.Client().right + 20, 60));
    CPixels away = fixture.OnScreen();
    MoveTo(CentreOfRect(label.hwnd, label.LinkRect()));
    EXPECT_FALSE(label.IsHovering());
    EXPECT_TRUE(away == fixture.OnScreen());
}

// Follows the pointer onto the link, beside it and back, and then takes the target away, after
// which the same place must no longer show the hand.
TEST(LinkLabelPointer, HandCursorShowsOverTheLiveLinkOnly)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_NO_TIP);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
    CLinkLabel& label = fixture.label;
    // The system cursors are shared, so loading one again gives the same handle and the handles
    // can be compared.
    const HCURSOR hand = LoadCursorA(NULL, IDC_HAND);
    ASSERT_EQ(hand, LinkCursorOf(label));

    MoveTo(CentreOfRect(label.hwnd, label.LinkRect()));
    EXPECT_EQ(hand, GetCursor());
    // Over the link the static's procedure never sets its class cursor.
    SendMessageA(label.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(label.hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(hand, GetCursor());
    MoveTo(ScreenPoint(label.hwnd, fixture.Client().right - 3, 2));
    EXPECT_NE(hand, GetCursor()) << "beside the link";
    MoveTo(CentreOfRect(label.hwnd, label.LinkRect()));
    EXPECT_EQ(hand, GetCursor());

    // Without a target the label is no link at all.
    label.SetLinkTarget(NULL);
    // The pointer already stands in the middle of the link. Moving it away and back makes the
    // label choose its cursor again, now without a target.
    MoveTo(ScreenPoint(label.hwnd, 2, 2));
    MoveTo(CentreOfRect(label.hwnd, label.LinkRect()));
    EXPECT_NE(hand, GetCursor()) << "a label without target";
}

// --- Activation ---

TEST(LinkLabelActivation, OnlyAPressAndAReleaseBothOnTheLinkActivateIt)
{
    struct PressCase {
        const char* name;
        bool pressOnLink;
        bool releaseOnLink;
        size_t commands;
    } cases[] = {
        {"press and release on the link", true, true, 1},
        {"press on the link, release outside", true, false, 0},
        {"press outside, release on the link", false, true, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelFixture fixture(ID_PLAIN, LINKSTYLE_SEND_COMMAND);
        ASSERT_TRUE(fixture.Ready());
        ASSERT_TRUE(BecomeForeground(fixture.dialog.hwnd));
        HWND dialog = fixture.dialog.hwnd;
        CLinkLabel& label = fixture.label;
        const POINT onLink = CentreOfRect(label.hwnd, label.LinkRect());
        const POINT besideLink = ScreenPoint(label.hwnd, fixture.Client().right - 3, 2);  // in the label

        MoveTo(c.pressOnLink ? onLink : besideLink, dialog);
        Button(MOUSEEVENTF_LEFTDOWN, dialog);
        // A press on the link captures the mouse, so that the label gets the release wherever it
        // happens. A press beside the link takes neither the capture nor the focus.
        EXPECT_EQ(c.pressOnLink ? label.hwnd : nullptr, GetCapture());
        EXPECT_EQ(c.pressOnLink, GetFocus() == label.hwnd);
        MoveTo(c.releaseOnLink ? onLink : besideLink, dialog);
        Button(MOUSEEVENTF_LEFTUP, dialog);
        // The capture must be gone after each release, including one that activates nothing, or
        // the label would go on receiving the mouse.
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_EQ(c.commands, fixture.dialog.commands.size());
    }
}

// The keys are pumped through the dialog, so the dialog manager has first choice. The label's
// request for characters brings it Space and letters, while Enter still becomes the dialog's own
// command.
TEST(LinkLabelActivation, InADialogSpaceActivatesAFocusedLabelAndEnterStaysWithTheDialog)
{
    CLabelFixture fixture(ID_PLAIN, LINKSTYLE_SEND_COMMAND);
    ASSERT_TRUE(fixture.Ready());
    HWND dialog = fixture.dialog.hwnd;
    ASSERT_TRUE(BecomeForeground(dialog));
    SetFocus(fixture.label.hwnd);
    std::vector<MSG>& commands = fixture.dialog.commands;

    Key(VK_SPACE, dialog);
    ASSERT_EQ(1u, commands.size());
    // The whole wParam is compared, so the notification code in its high word must be 0 as well.
    EXPECT_EQ(static_cast<WPARAM>(ID_PLAIN), commands[0].wParam);
    Key('O', dialog);  // the label takes characters: no mnemonic presses "&Other"
    EXPECT_EQ(1u, commands.size());
    // The second command carries IDOK and not the label's id: it comes from the dialog's handling
    // of Enter, not from the link.
    Key(VK_RETURN, dialog);
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(static_cast<WPARAM>(IDOK), LOWORD(commands[1].wParam)) << "Enter presses the default button";
}

namespace {

std::vector<UINT> charsSeenByStatic;
WNDPROC staticProc;

// Sits between the label and the static's own procedure.
LRESULT CALLBACK RecordChars(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR)
        charsSeenByStatic.push_back(static_cast<UINT>(wParam));
    return CallWindowProcA(staticProc, hwnd, msg, wParam, lParam);
}

std::vector<WPARAM> hostCommands;

// A plain window procedure that notes commands. No dialog manager stands behind it, so Enter
// reaches the focused label as a character.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        hostCommands.push_back(wParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// Two characters activate the link and two do not, and none of the four may reach the static
// beneath. The recorder is put in before the label attaches and thus sees what the label lets
// through.
TEST(LinkLabelActivation, OutsideADialogEnterAndSpaceActivateAndOtherCharactersAreSwallowed)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.lpszClassName = "TrellwickLinkHost";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowExA(0, "TrellwickLinkHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                                120, NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(host);
    HWND text = CreateWindowExA(0, "STATIC", "Link", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, host,
                                reinterpret_cast<HMENU>(ID_PLAIN), GetModuleHandleA(NULL), NULL);
    staticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(text, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordChars)));
    charsSeenByStatic.clear();
    hostCommands.clear();
    {
        CLinkLabel label(LINKSTYLE_SEND_COMMAND);
        ASSERT_TRUE(label.AttachBySubclass(text));
        ASSERT_TRUE(BecomeForeground(host));
        SetFocus(text);

        Key(VK_RETURN);
        Key(VK_SPACE);
        Key('A');
        Key('1');
        EXPECT_EQ(2u, hostCommands.size());
        EXPECT_TRUE(charsSeenByStatic.empty()) << charsSeenByStatic.size() << " characters reached the static";
        // The window is destroyed while the label object still exists, so the label sees the end
        // of the window it is attached to.
        DestroyWindow(host);
    }
    PumpFor(0);
}

namespace {

// The shell's side of navigation, without a browser: each call is noted in
// the dialog's events and answered with the given result.
struct ShellCall {
    HWND window;
    std::string verb, file;
    // These record just whether the pointers were given; the label is expected to pass null for
    // both.
    bool parameters, directory;
    INT show;
};
std::vector<ShellCall> shellCalls;
// Points to the event string of the dialog under test, or is null when nothing is to be noted
// there.
std::string* shellEvents;
UINT_PTR shellAnswer;

// Adds to the same string as the dialog does, so one comparison shows what happened, in which
// order and that nothing else did.
HINSTANCE WINAPI RecordShellExecuteA(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT show)
{
    // A std::string cannot be made from a null pointer, so null arguments are recorded as a
    // readable word.
    ShellCall call = {window, verb ? verb : "(null)", file ? file : "(null)", parameters != NULL, directory != NULL,
                      show};
    shellCalls.push_back(call);
    if (shellEvents)
        *shellEvents += "shell ";
    return reinterpret_cast<HINSTANCE>(shellAnswer);
}

// The label finds ShellExecuteA when it first opens a link: the lookup is
// where the recorder takes its place.
FARPROC(WINAPI* realGetProcAddress)(HMODULE, LPCSTR);

FARPROC WINAPI LookUpWithRecorder(HMODULE module, LPCSTR name)
{
    // GetProcAddress also takes an ordinal in place of a name, with a high word of zero. Such a
    // value is no pointer and must not reach lstrcmpA.
    if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && lstrcmpA(name, "ShellExecuteA") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(RecordShellExecuteA));
    return realGetProcAddress(module, name);
}

}  // namespace

// Clicks a label of each style and compares the whole event string, so a label that told its
// parent and also opened the shell would fail. Then it checks the details of the one call or
// message, and that the link turns visited only after the shell reported success.
TEST(LinkLabelActivation, EachStyleTellsTheParentOrOpensTheShellButNeverBoth)
{
    struct StyleCase {
        const char* name;
        DWORD style;
        // ShellExecuteA reports success by a value above 32, so 42 counts as opened, while
        // SE_ERR_NOASSOC is below that limit and counts as a failure.
        UINT_PTR shellAnswer;
        const char* events;
        bool visited;
    } cases[] = {
        {"shell takes the target", 0, 42, "shell ", true},
        {"shell fails", 0, SE_ERR_NOASSOC, "shell ", false},
        {"command", LINKSTYLE_SEND_COMMAND, 42, "command ", false},
        {"notify", LINKSTYLE_SEND_NOTIFY, 42, "notify ", false},
        // Without the command bit the notify bit is no notify style: the shell opens the target.
        {"notify bit alone", LINKSTYLE_SEND_NOTIFY & ~LINKSTYLE_SEND_COMMAND, 42, "shell ", true},
    };
    CSavedKey settings(HKEY_CURRENT_USER, settingsPath);
    settings.DeleteKey();  // blue, and purple once visited
    CImportHook<decltype(&GetProcAddress)> lookup("kernel32.dll", "GetProcAddress", LookUpWithRecorder);
    ASSERT_TRUE(lookup.IsHooked());
    realGetProcAddress = lookup.original;
    const char* const target = "https://example.org/";
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelFixture fixture(ID_PLAIN, c.style);
        ASSERT_TRUE(fixture.Ready());
        HWND dialog = fixture.dialog.hwnd;
        ASSERT_TRUE(BecomeForeground(dialog));
        CLinkLabel& label = fixture.label;
        ASSERT_TRUE(label.SetLinkTarget(target));  // a command or notify label must not open it
        shellCalls.clear();
        // Set after the fixture exists and cleared after the click, because the string belongs to
        // the fixture's dialog and dies with it at the end of the turn.
        shellEvents = &fixture.dialog.events;
        shellAnswer = c.shellAnswer;
        MoveTo(CentreOfRect(label.hwnd, label.LinkRect()), dialog);
        Button(MOUSEEVENTF_LEFTDOWN, dialog);
        Button(MOUSEEVENTF_LEFTUP, dialog);
        PumpFor(100, dialog);
        shellEvents = NULL;

        EXPECT_EQ(c.events, fixture.dialog.events);
        const std::vector<MSG>& commands = fixture.dialog.commands;
        const std::vector<NMHDR>& notifications = fixture.dialog.notifications;
        // Compared as a whole value: the notify style includes the command bit, so the row with
        // the notify bit alone falls through to the shell's branch, as its expected events say.
        if (c.style == LINKSTYLE_SEND_NOTIFY) {
            ASSERT_EQ(1u, notifications.size());
            EXPECT_EQ(static_cast<WPARAM>(ID_PLAIN), fixture.dialog.notifyWParams[0]);
            EXPECT_EQ(static_cast<UINT>(NM_CLICK), notifications[0].code);
            EXPECT_EQ(static_cast<UINT_PTR>(ID_PLAIN), notifications[0].idFrom);
            EXPECT_EQ(label.hwnd, notifications[0].hwndFrom);
        } else if (c.style == LINKSTYLE_SEND_COMMAND) {
            ASSERT_EQ(1u, commands.size());
            EXPECT_EQ(MAKEWPARAM(ID_PLAIN, 0), commands[0].wParam);
            EXPECT_EQ(reinterpret_cast<LPARAM>(label.hwnd), commands[0].lParam);
        } else {
            ASSERT_EQ(1u, shellCalls.size());
            EXPECT_EQ(dialog, shellCalls[0].window) << "the owner of the shell's own boxes: the label's dialog";
            EXPECT_EQ("open", shellCalls[0].verb);
            EXPECT_EQ(target, shellCalls[0].file);
            EXPECT_FALSE(shellCalls[0].parameters || shellCalls[0].directory);
            EXPECT_EQ(SW_SHOWNORMAL, shellCalls[0].show);
        }
        // Only the shell's opening turns the link visited, and the whole label shows it.
        EXPECT_EQ(c.visited, label.IsVisited() != 0);
        CPixels shown = fixture.OnScreen();
        EXPECT_EQ(c.visited, shown.Count(PURPLE) > 0);
        EXPECT_EQ(c.visited, shown.Count(BLUE) == 0);
    }
}

namespace {

// The shell of Windows 10 and 11 may run messages inside ShellExecuteA; one of
// them may close the label's dialog before the call returns.
HWND closedByTheShell;
std::vector<HWND> invalidated;

// Destroys the dialog in the middle of the call and still reports success, so the label goes on
// after the call with its window gone.
HINSTANCE WINAPI ShellThatClosesTheDialog(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT)
{
    DestroyWindow(closedByTheShell);
    return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(42));
}

FARPROC WINAPI LookUpTheClosingShell(HMODULE module, LPCSTR name)
{
    if (HIWORD(reinterpret_cast<UINT_PTR>(name)) && lstrcmpA(name, "ShellExecuteA") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(ShellThatClosesTheDialog));
    return realGetProcAddress(module, name);
}

BOOL(WINAPI* realInvalidateRect)(HWND, const RECT*, BOOL);

// Notes the handle before passing the call on. A null handle matters because InvalidateRect then
// repaints every window on the desktop and not just one.
BOOL WINAPI RecordInvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    invalidated.push_back(window);
    return realInvalidateRect(window, rect, erase);
}

}  // namespace

// The label must notice, once the shell returns, that its window no longer exists: Navigate still
// reports success, the label's handle is null, and nothing is invalidated through it.
TEST(LinkLabelActivation, DialogClosedWhileTheShellOpensTheLinkLeavesTheDesktopAlone)
{
    CImportHook<decltype(&GetProcAddress)> lookup("kernel32.dll", "GetProcAddress", LookUpTheClosingShell);
    ASSERT_TRUE(lookup.IsHooked());
    realGetProcAddress = lookup.original;
    CLabelFixture fixture(ID_PLAIN, 0);
    ASSERT_TRUE(fixture.Ready());
    ASSERT_TRUE(fixture.label.SetLinkTarget("https://example.org/"));
    // The handle is copied, since the test asks about the window again after it has been
    // destroyed.
    closedByTheShell = fixture.dialog.hwnd;
    invalidated.clear();
    {
        // Hooked only around Navigate, so that painting while the fixture is set up is not
        // recorded.
        CImportHook<decltype(&InvalidateRect)> invalidate("user32.dll", "InvalidateRect", RecordInvalidateRect);
        ASSERT_TRUE(invalidate.IsHooked());
        realInvalidateRect = invalidate.original;
        EXPECT_TRUE(fixture.label.Navigate());
    }
    EXPECT_EQ(NULL, fixture.label.hwnd);
    EXPECT_FALSE(IsWindow(closedByTheShell));
    for (HWND window : invalidated)
        EXPECT_NE(nullptr, window) << "the whole desktop was invalidated";
}

// --- Screen readers ---

TEST(LinkLabelAccessible, NameIsTheLinkTextAndValueTheAddressOfAShellLabel)
{
    // Declared first and therefore destroyed last, after the clients made in the loop have
    // released their objects.
    CComApartment apartment;
    struct NameCase {
        int id;
        DWORD style;
        const char* text;  // null: the template's
        const char* name;
        // The value is the target and not the shown text, so changing the text leaves it alone.
        // Labels that tell their parent open no address and report none.
        const char* value;
    } cases[] = {
        {ID_PLAIN, 0, NULL, "Visit Quillmere", "Visit Quillmere"},
        {ID_TAGGED, LINKSTYLE_TAGGED, NULL, "Quillmere", "Words before the link <A>Quillmere</A> and after it"},
        {ID_PLAIN, 0, "Save && &quit", "Save & quit", "Visit Quillmere"},  // drawn with the mnemonic underlined
        {ID_PLAIN, LINKSTYLE_SEND_COMMAND, NULL, "Visit Quillmere", "<none>"},
        {ID_PLAIN, LINKSTYLE_SEND_NOTIFY, NULL, "Visit Quillmere", "<none>"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLabelFixture fixture(c.id, c.style);
        ASSERT_TRUE(fixture.Ready());
        CLinkLabel& label = fixture.label;
        if (c.text) {
            ASSERT_TRUE(label.SetLabelText(c.text));
        }
        // This also needs the object of the previous row to be gone. The client is declared after
        // the fixture, so it lets go before the dialog is destroyed.
        EXPECT_EQ(0, CAccessibleProxy::LiveCount()) << "made only when asked";
        CAccessibleClient link(label.hwnd);
        ASSERT_TRUE(link.IsValid());
        EXPECT_EQ(1, CAccessibleProxy::LiveCount());
        EXPECT_EQ(ROLE_SYSTEM_LINK, link.Role());
        EXPECT_EQ(c.name, link.Name());
        EXPECT_EQ(c.value, link.Value());
        EXPECT_EQ("Jump", link.DefaultAction());
        RECT area = label.LinkRect();
        // The label keeps its rectangle in client coordinates, while screen readers get screen
        // coordinates; the 2 converts both corners.
        MapWindowPoints(label.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
        const RECT location = link.Location();
        EXPECT_TRUE(EqualRect(&area, &location));
    }
}

// Runs one change on a fresh label and compares the full list of events, so a missing event, a
// doubled one or one of the wrong kind fails. An empty list means that the change is not to be
// announced.
TEST(LinkLabelAccessible, ScreenReadersAreToldOfEachChangeOfNameValueAndState)
{
    CComApartment apartment;
    CWinEventListener listener(GetCurrentProcessId());
    ASSERT_TRUE(listener.IsListening());
    const DWORD NAME = EVENT_OBJECT_NAMECHANGE, VALUE = EVENT_OBJECT_VALUECHANGE, STATE = EVENT_OBJECT_STATECHANGE;
    struct Case {
        const char* what;
        void (*act)(CLinkLabel& label);
        std::vector<DWORD> events;
    } cases[] = {
        {"a new text", [](CLinkLabel& l) { l.SetLabelText("Visit Vannick"); }, {NAME}},
        {"a new target", [](CLinkLabel& l) { l.SetLinkTarget("https://example.org/"); }, {VALUE}},
        {"no target", [](CLinkLabel& l) { l.SetLinkTarget(NULL); }, {VALUE}},
        {"visited", [](CLinkLabel& l) { l.SetVisited(true); }, {STATE}},
        {"visited twice",
         [](CLinkLabel& l) {
             l.SetVisited(true);
             // The second call changes nothing, so the two calls together give one event.
             l.SetVisited(true);
         },
         {STATE}},
        {"disabled", [](CLinkLabel& l) { EnableWindow(l.hwnd, FALSE); }, {STATE}},
        {"a new tip text", [](CLinkLabel& l) { l.SetTipText("Clickety!"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLabelFixture fixture(ID_PLAIN, 0);
        ASSERT_TRUE(fixture.Ready());
        CAccessibleClient link(fixture.label.hwnd);
        ASSERT_TRUE(link.IsValid());
        // Lets the events from making the dialog and its accessible object arrive, and then throws
        // them away, so that those of the change stand alone.
        listener.Pump(50);
        listener.Clear();
        c.act(fixture.label);
        listener.Pump(100);
        EXPECT_EQ(c.events, listener.EventsOf(fixture.label.hwnd));
    }
}

// The request is answered first and carried out later: nothing has reached the parent when
// DoDefaultAction returns, and one message has after pumping. Disabled, the label refuses the
// request and the count stays at one.
TEST(LinkLabelAccessible, DefaultActionTellsTheParentAfterTheCallReturnsAndNotWhenDisabled)
{
    CComApartment apartment;
    for (DWORD style : {static_cast<DWORD>(LINKSTYLE_SEND_COMMAND), static_cast<DWORD>(LINKSTYLE_SEND_NOTIFY)}) {
        SCOPED_TRACE(style);
        CLabelFixture fixture(ID_PLAIN, style);
        ASSERT_TRUE(fixture.Ready());
        const CLinkLabel& label = fixture.label;
        CAccessibleClient link(label.hwnd);
        ASSERT_TRUE(link.IsValid());
        // Limits the comparison to the states a link is responsible for; others may be set without
        // failing the test.
        const long mask = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED |
                          STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_TRAVERSED;
        EXPECT_EQ(STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE, link.State() & mask);
        SetFocus(label.hwnd);
        EXPECT_EQ(STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, link.State() & mask);

        // References, so the checks below see messages that arrive later.
        const std::vector<MSG>& commands = fixture.dialog.commands;
        const std::vector<NMHDR>& notifications = fixture.dialog.notifications;
        EXPECT_EQ(S_OK, link.DoDefaultAction());
        EXPECT_TRUE(commands.empty() && notifications.empty()) << "a handler that runs a dialog must not hold the reader";
        PumpFor(100);
        if (style == LINKSTYLE_SEND_NOTIFY) {
            ASSERT_EQ(1u, notifications.size());
            EXPECT_EQ(static_cast<UINT>(NM_CLICK), notifications[0].code);
            EXPECT_EQ(label.hwnd, notifications[0].hwndFrom);
        } else {
            ASSERT_EQ(1u, commands.size());
            EXPECT_EQ(MAKEWPARAM(ID_PLAIN, 0), commands[0].wParam);
            EXPECT_EQ(reinterpret_cast<LPARAM>(label.hwnd), commands[0].lParam);
        }
        EXPECT_FALSE(link.State() & STATE_SYSTEM_TRAVERSED) << "only the shell's opening is a visit";

        EnableWindow(label.hwnd, FALSE);
        // Disabling takes away both focus states, although the label had the focus a moment
        // before.
        EXPECT_EQ(STATE_SYSTEM_LINKED | STATE_SYSTEM_UNAVAILABLE, link.State() & mask);
        EXPECT_EQ(E_FAIL, link.DoDefaultAction()) << "a disabled label takes no click either";
        PumpFor(100);
        EXPECT_EQ(1u, commands.size() + notifications.size());
    }
}

// A label that paints itself answers for its client object alone and uses one object for repeated
// requests. On a frame or a picture the platform's own object is left in place.
TEST(LinkLabelAccessible, OnlyTheClientObjectOfASelfPaintingLabelIsItsOwn)
{
    CComApartment apartment;
    // Both widths of the id: callers sign-extend it or not.
    const LPARAM clientIds[] = {static_cast<LPARAM>(static_cast<LONG>(OBJID_CLIENT)),
                                static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT))};
    {
        CLabelFixture fixture(ID_PLAIN, 0);
        ASSERT_TRUE(fixture.Ready());
        // On 64-bit Windows the two are 0xFFFFFFFFFFFFFFFC and 0x00000000FFFFFFFC. Comparing the
        // full width would miss one of them.
        for (LPARAM id : clientIds) {
            const LRESULT answer = SendMessageA(fixture.label.hwnd, WM_GETOBJECT, 0, id);
            EXPECT_GT(answer, 0);
            void* object = NULL;
            // Turns the answer into an interface pointer, as a client does. The pointer comes with
            // a reference, which the next line gives back.
            ASSERT_EQ(S_OK, ObjectFromLresult(answer, __uuidof(IAccessible), 0, &object));
            static_cast<IUnknown*>(object)->Release();
        }
        EXPECT_EQ(0, SendMessageA(fixture.label.hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(OBJID_WINDOW))));
        // Still one after two requests: the second was answered with the object made for the
        // first.
        EXPECT_EQ(1, CAccessibleProxy::LiveCount());
        DestroyWindow(fixture.dialog.hwnd);
        EXPECT_EQ(0, CAccessibleProxy::LiveCount()) << "retired with the window";
    }
    for (int id : {static_cast<int>(ID_FRAME), static_cast<int>(ID_PICTURE)}) {
        SCOPED_TRACE(id);
        CLabelFixture fixture(id, 0);
        ASSERT_TRUE(fixture.Ready());
        EXPECT_EQ(0, SendMessageA(fixture.label.hwnd, WM_GETOBJECT, 0, clientIds[0])) << "the static's own answer";
        CAccessibleClient platform(fixture.label.hwnd);
        ASSERT_TRUE(platform.IsValid());
        EXPECT_NE(ROLE_SYSTEM_LINK, platform.Role());
        EXPECT_EQ(0, CAccessibleProxy::LiveCount());
    }
}

// --- Tooltip ---

TEST(LinkLabelTip, RestingOnTheLinkShowsTheTipUnlessTheStyleSaysNoTip)
{
    const DWORD styles[] = {0, LINKSTYLE_HOVER_FONT, LINKSTYLE_NO_TIP, LINKSTYLE_NO_TIP | LINKSTYLE_HOVER_FONT};
    for (DWORD style : styles) {
        SCOPED_TRACE(style);
        CLabelFixture fixture(ID_PLAIN, style);
        ASSERT_TRUE(fixture.Ready());
        HWND dialog = fixture.dialog.hwnd;
        ASSERT_TRUE(BecomeForeground(dialog));
        EXPECT_EQ(NULL, fixture.label.ToolTip().Window()) << "a tooltip before the pointer came";

        MoveTo(CentreOfRect(fixture.label.hwnd, fixture.label.LinkRect()), dialog);
        // The handle is asked for afresh on each try, because the tooltip window does not exist
        // until the pointer has come; for a null handle IsWindowVisible is false. Rows without a
        // tip wait the full two seconds.
        const bool shown = PumpUntil([&] { return IsWindowVisible(fixture.label.ToolTip().Window()) != FALSE; }, 2000,
                                     dialog);
        EXPECT_EQ((style & LINKSTYLE_NO_TIP) == 0, shown);
        if (style & LINKSTYLE_NO_TIP)
            EXPECT_EQ(NULL, fixture.label.ToolTip().Window()) << "a label without tip makes no tooltip";
        else
            EXPECT_EQ(1, SendMessageA(fixture.label.ToolTip().Window(), TTM_GETTOOLCOUNT, 0, 0));
        // Takes the pointer off the link, since the next turn begins by checking that no tooltip
        // exists before the pointer has come.
        MoveTo(ScreenPoint(dialog, 5, 200), dialog);
    }
}
