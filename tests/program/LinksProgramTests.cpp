#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/LinkTarget.h"
#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/hooks/MemoryWalk.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/BrowserStandIn.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF PURPLE = RGB(128, 0, 128);
// The order matters: the Tab test expects the focus to move in this order, and the visited test
// clicks by index and takes the labels up to that index as visited.
const int labelIds[] = {IDC_HOVER_LINK, IDC_UNDERLINED_LINK, IDC_BOLD_LINK};

// Polls every 50 ms. A NULL handle is no window, so it counts as gone at once, which TearDown
// relies on. The unsigned subtraction survives the wrap of the tick count: a start of 0xFFFFFFF0
// and a current 0x00000010 give 32 ms.
bool WaitUntilGone(HWND window, DWORD timeoutMs = 5000)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50)) {
        if (!IsWindow(window))
            return true;
    }
    return false;
}

POINT Centre(const RECT& rect)
{
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return centre;
}

// Screen coordinates with title bar and borders included, so dialogs and their controls can be
// compared with each other and before and after a resize.
RECT FrameOf(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    return frame;
}

// The longest run of a colour along one row: an underline spans the link.
int LongestRow(HWND window, COLORREF color)
{
    CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(window));
    int longest = 0;
    for (int y = 0; y < pixels.height; ++y) {
        int run = 0;
        for (int x = 0; x < pixels.width; ++x) {
            // Any other colour ends the run. A row with two matching pixels, a gap and three more
            // gives 2, then 0, then 3, so longest ends at 3.
            run = pixels.At(x, y) == color ? run + 1 : 0;
            longest = run > longest ? run : longest;
        }
    }
    return longest;
}

// The running program with a stand-in browser, and its links dialog.
class LinksProgram : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, possibly with no program
    // and NULL handles.
    void SetUp() override
    {
        ASSERT_TRUE(browser.Install());
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
    }
    void TearDown() override
    {
        if (program.IsRunning()) {
            // The links dialog has to go first, because the main dialog is disabled while it is
            // open. The messages are posted, so a program that hangs does not block the test here.
            if (links)
                PostMessageA(links, WM_COMMAND, IDCANCEL, 0);
            WaitUntilGone(links);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            // The expected code is the value of IDCANCEL, the command just posted to the main
            // dialog.
            EXPECT_EQ(2, program.WaitForExit());
        }
    }

    // Opens "About" with a click on "More Links" or with its access key, Alt+M.
    HWND Open(bool byKeyboard)
    {
        // Key presses go to the window in front, so Alt+M would be lost if another window still
        // had the foreground.
        EXPECT_TRUE(WaitForForeground(dialog));
        if (byKeyboard) {
            KeyDown(VK_MENU);
            PressKey(CurrentTestLanguage().moreLinksKey);
            // Alt must be released before anything else is typed, or later keys would arrive as
            // Alt combinations.
            KeyUp(VK_MENU);
        } else {
            Click(CentreOf(GetDlgItem(dialog, IDC_MORE_LINKS)));
        }
        // The handle is kept in the member as well as returned, so that TearDown can close the
        // dialog when a test stops halfway.
        links = program.WaitForOtherWindow(CurrentTestLanguage().linksCaption, dialog);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is only
        // recorded and the caller still gets the handle.
        if (links && !WaitForForeground(links))
            ADD_FAILURE() << "the links dialog did not come to the front";
        Sleep(300);  // the first paint
        return links;
    }

    // Where a label's link shows in the given colour, in screen coordinates.
    POINT LinkPoint(HWND label, COLORREF color)
    {
        // The pixels' own offsets: a mirrored label's client x runs from the right.
        const POINT centre = Centre(AreaOfColor(label, color));
        const RECT client = ScreenRectOfClient(label);
        // The area is counted from the label's left edge on the screen. With blue from 40 to 100
        // in a label that starts at x 300, the point is 300 + 70 = 370.
        return POINT{client.left + centre.x, client.top + centre.y};
    }

    CBrowserStandIn browser;
    CProgram program;
    HWND dialog = NULL;
    HWND links = NULL;
};

}  // namespace

TEST_F(LinksProgram, MoreLinksOpensAboutCentredOverTheDisabledMainDialogUntilItCloses)
{
    struct Case {
        const char* name;
        bool byKeyboard;
        WORD closingKey;  // 0: the mouse closes it
        // Read only when closingKey is 0: true closes with the close box, false with the OK
        // button.
        bool closeBox;
    };
    const Case cases[] = {
        {"click, Escape", false, VK_ESCAPE, false},
        {"Alt+M, close box", true, 0, true},
        {"click, OK", false, 0, false},
        {"Alt+M, Enter", true, VK_RETURN, false},
    };
    // All cases run against one program instance, so each later case also shows that the main
    // dialog works again after the previous closing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.byKeyboard && !CurrentTestLanguage().moreLinksKey)
            continue;  // its access key is not on this keyboard
        ASSERT_TRUE(Open(c.byKeyboard)) << "no links dialog";
        EXPECT_FALSE(IsWindowEnabled(dialog)) << "the main dialog takes no input meanwhile";
        const POINT mainCentre = Centre(FrameOf(dialog)), linksCentre = Centre(FrameOf(links));
        // Centre drops half pixels: a frame from 100 to 701 has its centre at 400, not 400.5. One
        // pixel of difference is therefore allowed.
        EXPECT_NEAR(mainCentre.x, linksCentre.x, 1);
        EXPECT_NEAR(mainCentre.y, linksCentre.y, 1);
        EXPECT_EQ(GetDlgItem(links, IDOK), FocusOf(links));

        if (c.closingKey)
            PressKey(c.closingKey);
        else
            Click(c.closeBox ? CloseBoxOf(links) : CentreOf(GetDlgItem(links, IDOK)));
        ASSERT_TRUE(WaitUntilGone(links)) << "the links dialog stayed open";
        // Cleared so that TearDown does not post to a dead handle, which Windows may have given to
        // another window.
        links = NULL;
        EXPECT_TRUE(IsWindowEnabled(dialog));
        EXPECT_TRUE(WaitForForeground(dialog)) << "the main dialog is not in front again";
        EXPECT_TRUE(program.IsRunning());
    }
}

TEST_F(LinksProgram, GripWidensTheTextsAndMovesOkAndShrinkingHasNoLimit)
{
    ASSERT_TRUE(Open(false));
    // Index 0 is OK, which moves but keeps its size. Indexes 1 to 4 are the texts, which widen;
    // the loop below starts at 1 for that reason.
    const int ids[] = {IDOK, IDC_LINKS_TEXT, IDC_HOVER_LINK, IDC_UNDERLINED_LINK, IDC_BOLD_LINK};
    RECT before[5];
    for (int i = 0; i < 5; ++i)
        before[i] = FrameOf(GetDlgItem(links, ids[i]));
    const RECT start = FrameOf(links);
    HWND grip = GetDlgItem(links, 0xE801);
    ASSERT_TRUE(grip);

    // Right to left, the grip is at the bottom-left corner and all of it mirrored.
    const int outward = CurrentTestLanguage().rightToLeft ? -1 : 1;
    POINT gripPoint = CentreOf(grip);
    ASSERT_TRUE(DragFrame(links, gripPoint, POINT{gripPoint.x + outward * 80, gripPoint.y + 30}));
    // The measured growth, not the 80 pixels asked for, is the basis of the exact checks below, so
    // a drag that is one pixel off does not fail them.
    const int growth = (FrameOf(links).right - FrameOf(links).left) - (start.right - start.left);
    EXPECT_NEAR(80, growth, 1);  // Wine may take the press a pixel from where it was made
    const RECT ok = FrameOf(GetDlgItem(links, IDOK));
    // With a growth of 80, a left edge at 400 moves to 480, or to 320 when the layout runs right
    // to left.
    EXPECT_EQ(before[0].left + outward * growth, ok.left) << "OK moves with the far edge";
    EXPECT_EQ(before[0].right - before[0].left, ok.right - ok.left);
    for (int i = 1; i < 5; ++i) {
        const RECT now = FrameOf(GetDlgItem(links, ids[i]));
        const bool rtl = outward < 0;
        // Only the far edge of a text moves. With a growth of 80, a text from 120 to 400 becomes
        // 120 to 480, or 40 to 400 right to left.
        EXPECT_EQ(before[i].left - (rtl ? growth : 0), now.left) << ids[i];
        EXPECT_EQ(before[i].right + (rtl ? 0 : growth), now.right) << ids[i] << " widens";
        EXPECT_EQ(before[i].bottom - before[i].top, now.bottom - now.top) << ids[i];
    }

    // The grip moved with the corner in the first drag, so its position has to be read again.
    gripPoint = CentreOf(grip);
    ASSERT_TRUE(DragFrame(links, gripPoint, POINT{gripPoint.x - outward * 240, gripPoint.y - 80}));
    // Widening by 80 and then shrinking by 240 should leave the dialog about 160 narrower than at
    // the start, and 30 - 80 makes it about 50 lower in height. The limits of 100 and 30 leave
    // room for small deviations but still fail if the starting size were a minimum.
    EXPECT_LT(FrameOf(links).right - FrameOf(links).left, start.right - start.left - 100);
    EXPECT_LT(FrameOf(links).bottom - FrameOf(links).top, start.bottom - start.top - 30);
}

TEST_F(LinksProgram, OnlyTheFirstLinkTurnsBoldUnderThePointer)
{
    ASSERT_TRUE(Open(false));
    HWND hover = GetDlgItem(links, IDC_HOVER_LINK), underlined = GetDlgItem(links, IDC_UNDERLINED_LINK),
         bold = GetDlgItem(links, IDC_BOLD_LINK);
    // These counts are the baseline for everything below. Bold is recognised by more than a fifth
    // extra blue: a count of 100 at rest needs more than 120.
    const int hoverAtRest = CountOnScreen(hover, BLUE), underlinedAtRest = CountOnScreen(underlined, BLUE),
              boldAtRest = CountOnScreen(bold, BLUE);
    ASSERT_GT(hoverAtRest, 0);
    // Bold strokes are wider; an underline runs the link's whole width.
    EXPECT_GT(boldAtRest, hoverAtRest * 6 / 5) << "1010 is bold";
    // The bold link's width is the yardstick for both links without an underline. At a width of
    // 60, letter strokes must stay under 30 pixels in a row, while an underlined link 60 wide must
    // show a run of more than 57.
    const int linkWidth = AreaOfColor(bold, BLUE).right - AreaOfColor(bold, BLUE).left;
    EXPECT_LT(LongestRow(hover, BLUE), linkWidth / 2) << "1008 is not underlined";
    EXPECT_LT(LongestRow(bold, BLUE), linkWidth / 2) << "1010 is not underlined";
    EXPECT_GT(LongestRow(underlined, BLUE), AreaOfColor(underlined, BLUE).right - AreaOfColor(underlined, BLUE).left - 3)
        << "1009 is underlined";

    const struct {
        HWND label;
        int atRest;
        bool changes;
    } cases[] = {{hover, hoverAtRest, true}, {underlined, underlinedAtRest, false}, {bold, boldAtRest, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(GetDlgCtrlID(c.label));
        ArriveAt(LinkPoint(c.label, BLUE));
        // Gives the program time to notice the pointer and repaint before the pixels are counted.
        Sleep(300);
        const int hovered = CountOnScreen(c.label, BLUE);
        if (c.changes)
            EXPECT_GT(hovered, c.atRest * 6 / 5) << "bold under the pointer";
        else
            EXPECT_EQ(c.atRest, hovered);
        // Off the link onto the words before it. Straight out of the label
        // only the leave tracking sees it, and under Wine the program is not
        // told of that leave once the pointer has rested on the link for a
        // while (in one process it is: see the label's own tests).
        POINT beforeLink = {2, 2};
        // In a mirrored label ClientToScreen measures x from the right edge, so client x 2 is
        // where the text starts in both directions. LinkPoint's plain screen offset would land at
        // the far end.
        ClientToScreen(c.label, &beforeLink);  // the words before the link, in either direction
        ArriveAt(beforeLink);
        Sleep(300);
        EXPECT_EQ(c.atRest, CountOnScreen(c.label, BLUE)) << "back to its look at rest";
    }
}

TEST_F(LinksProgram, TabReachesTheLabelsInOrderSpaceOpensALinkAndEnterPressesOk)
{
    ASSERT_TRUE(Open(CurrentTestLanguage().moreLinksKey != 0));
    // The focus starts on OK, so the first Tab must arrive at the first label. After the loop it
    // is on the last one, which is the link that Space opens.
    for (int id : labelIds) {
        PressKey(VK_TAB);
        EXPECT_EQ(GetDlgItem(links, id), FocusOf(links)) << id;
    }
    PressKey(VK_SPACE);
    // Comparing the whole record, not searching in it, also shows that the target was opened just
    // once.
    EXPECT_EQ(std::string(defaultLinkTarget) + "\n", browser.Opened());
    // Enter has to reach the links dialog, so it must be in front after the link was opened.
    ASSERT_TRUE(WaitForForeground(links));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntilGone(links)) << "Enter pressed OK";
    links = NULL;
}

TEST_F(LinksProgram, EachClickOpensTheTargetAndTurnsOnlyThatLinkVisitedUntilTheNextOpening)
{
    ASSERT_TRUE(Open(false));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(labelIds[i]);
        // Empties the record, so that the check below sees this click alone.
        browser.Forget();
        // The click point is found by blue, which works because each round clicks a link that has
        // not been visited yet.
        Click(LinkPoint(GetDlgItem(links, labelIds[i]), BLUE));
        EXPECT_EQ(std::string(defaultLinkTarget) + "\n", browser.Opened());
        ASSERT_TRUE(WaitForForeground(links));
        Sleep(200);
        for (int j = 0; j < 3; ++j) {
            HWND label = GetDlgItem(links, labelIds[j]);
            // After the click with i = 1, labels 0 and 1 must be purple without any blue, and
            // label 2 blue without any purple.
            const bool visited = j <= i;
            EXPECT_EQ(visited, CountOnScreen(label, PURPLE) > 0) << labelIds[j];
            EXPECT_EQ(!visited, CountOnScreen(label, BLUE) > 0) << labelIds[j];
        }
    }
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntilGone(links));

    // The program is still the same one, so this shows that the visited state belongs to one
    // opening of the dialog and is not carried over.
    ASSERT_TRUE(Open(false));
    for (int id : labelIds) {
        EXPECT_EQ(0, CountOnScreen(GetDlgItem(links, id), PURPLE)) << id << " starts unvisited";
        EXPECT_GT(CountOnScreen(GetDlgItem(links, id), BLUE), 0) << id;
    }
}

TEST_F(LinksProgram, ScreenReaderHearsEachTaggedLinkByItsLinkTextUntilTheDialogCloses)
{
    // COM has to be initialised before the first client object is made. Declared first, the
    // apartment is also destroyed last, after held has released its objects.
    CComApartment apartment;
    ASSERT_TRUE(Open(false));
    // Owned outside the loop so that the objects are still held when the dialog closes.
    std::vector<std::unique_ptr<CAccessibleClient>> held;
    for (int id : labelIds) {
        SCOPED_TRACE(id);
        held.emplace_back(new CAccessibleClient(GetDlgItem(links, id)));
        CAccessibleClient& link = *held.back();
        ASSERT_TRUE(link.IsValid());
        EXPECT_EQ(ROLE_SYSTEM_LINK, link.Role());
        EXPECT_EQ(CurrentTestLanguage().linkWords, link.Name()) << "the words between the tags";
        EXPECT_EQ(defaultLinkTarget, link.Value());
        EXPECT_EQ("Jump", link.DefaultAction());
        // The mask names the bits that matter: linked and focusable must be set; focused,
        // traversed and unavailable must be clear. Other state bits are ignored.
        EXPECT_EQ(STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE,
                  link.State() & (STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED |
                                  STATE_SYSTEM_TRAVERSED | STATE_SYSTEM_UNAVAILABLE))
            << "OK has the focus";
    }

    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntilGone(links));
    links = NULL;
    // The objects outlive their windows in the reader's hands only: every call fails, the program goes on.
    // Wine 8 answers a call on a disconnected object with "unknown interface".
    const HRESULT disconnected[] = {RPC_E_DISCONNECTED, CO_E_OBJNOTCONNECTED, E_FAIL,
                                    HRESULT_FROM_WIN32(RPC_S_UNKNOWN_IF)};
    for (auto& link : held) {
        EXPECT_EQ(-1, link->Role());
        // last holds the result of the latest call, so it is checked here before Name replaces it.
        EXPECT_NE(std::end(disconnected), std::find(std::begin(disconnected), std::end(disconnected), link->last))
            << std::hex << link->last;
        EXPECT_EQ("<none>", link->Name());
        EXPECT_TRUE(FAILED(link->last));
        EXPECT_TRUE(FAILED(link->DoDefaultAction()));
    }
    // Releases the objects while the program still runs, so the next check also covers what the
    // release does to it.
    held.clear();
    EXPECT_TRUE(program.IsRunning());
    EXPECT_TRUE(WaitForForeground(dialog));
    // The default actions requested from the dead objects must not have opened the target.
    EXPECT_EQ("", browser.Opened(500)) << "nothing opened";
}

namespace {

// The program's icon at the given size on white and on black: where both
// agree it is opaque.
void IconOnGrounds(int size, CPixels* onWhite, CPixels* onBlack)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    // Replaces the test's own file name with the program's, so both executables must be in the
    // same folder.
    strcpy(strrchr(path, '\\') + 1, "Trellwick.exe");
    // Loaded as data only: the resources can be read, but none of the program's code runs in the
    // test.
    HMODULE exe = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = static_cast<HICON>(LoadImageA(exe, MAKEINTRESOURCEA(IDI_TRELLWICK), IMAGE_ICON, size, size, 0));
    RECT square = {0, 0, size, size};
    for (CPixels* into : {onWhite, onBlack}) {
        HDC screen = GetDC(NULL);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would
        // give a monochrome one.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        ReleaseDC(NULL, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        FillRect(memory, &square, static_cast<HBRUSH>(GetStockObject(into == onWhite ? WHITE_BRUSH : BLACK_BRUSH)));
        DrawIconEx(memory, 0, 0, icon, size, size, 0, NULL, DI_NORMAL);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteDC(memory);
        *into = CPixels::OfBitmap(bitmap);
        DeleteObject(bitmap);
    }
    DestroyIcon(icon);
    FreeLibrary(exe);
}

// Whether the icon shows somewhere in the pixels, flipped left to right or not.
bool ShowsIcon(const CPixels& shown, const CPixels& onWhite, const CPixels& onBlack, bool flipped)
{
    const int size = onWhite.width;
    // Tries every position at which the whole icon fits. If the shown area is smaller than the
    // icon, neither loop runs and the answer is false.
    for (int top = 0; top + size <= shown.height; ++top) {
        for (int left = 0; left + size <= shown.width; ++left) {
            bool match = true;
            int opaque = 0;
            for (int y = 0; y < size && match; ++y) {
                for (int x = 0; x < size && match; ++x) {
                    // Flipped, the columns are read backwards: at size 32, x 0 compares with
                    // column 31.
                    const int from = flipped ? size - 1 - x : x;
                    // A transparent pixel shows the ground, white in one picture and black in the
                    // other, so it says nothing about the icon and is skipped. Partly transparent
                    // pixels differ too and are skipped as well.
                    if (onWhite.At(from, y) != onBlack.At(from, y))
                        continue;
                    ++opaque;
                    match = shown.At(left + x, top + y) == onWhite.At(from, y);
                }
            }
            // Without a minimum, an icon with no opaque pixel would match anywhere. At size 32,
            // more than 256 opaque pixels have to agree.
            if (match && opaque > size * size / 4)
                return true;
        }
    }
    return false;
}

}  // namespace

// A mirrored DC flips an icon drawn into it unless told not to: the
// program's icon shows as it is in every language.
TEST_F(LinksProgram, IconIsNeverMirrored)
{
    ASSERT_TRUE(Open(false));
    HWND icon = NULL;
    // Walks the dialog's children and stops at the first whose type bits say icon; SS_TYPEMASK
    // removes the other style bits before the comparison.
    for (HWND child = GetWindow(links, GW_CHILD); child && !icon; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = child;
    }
    ASSERT_TRUE(icon);
    CPixels onWhite, onBlack;
    IconOnGrounds(GetSystemMetrics(SM_CXICON), &onWhite, &onBlack);
    const CPixels shown = CPixels::OfScreen(ScreenRectOfClient(icon));
    EXPECT_TRUE(ShowsIcon(shown, onWhite, onBlack, false)) << "the icon as it is";
}

TEST_F(LinksProgram, NoMemoryOfTheProgramIsWritableAndExecutableAtStartWithTheDialogOpenOrAfterTwentyOpenings)
{
    // Goes into the failure messages and is cleared before each later check, so a message names
    // only what that check found.
    std::string where;
    EXPECT_EQ(0, WritableCodeRegions(program.process.hProcess, &where)) << "at start: " << where;
    for (int opening = 1; opening <= 20; ++opening) {
        // By click and by access key in turns, where the access key is on this keyboard.
        const bool byKeyboard = opening % 2 == 0 && CurrentTestLanguage().moreLinksKey != 0;
        ASSERT_TRUE(Open(byKeyboard)) << "opening " << opening;
        if (opening == 1) {
            where.clear();
            EXPECT_EQ(0, WritableCodeRegions(program.process.hProcess, &where)) << "with the dialog open: " << where;
        }
        // OK is sent as a message here, since this test is about memory and not about input.
        PostMessageA(links, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntilGone(links));
        links = NULL;
    }
    where.clear();
    // Checked with the dialog closed again, so it finds regions that repeated opening and closing
    // left behind.
    EXPECT_EQ(0, WritableCodeRegions(program.process.hProcess, &where)) << "after 20 openings: " << where;
}
