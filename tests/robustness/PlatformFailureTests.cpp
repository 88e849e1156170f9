#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <utility>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "app/RunMainDialog.h"
#include "dialogs/DemoDialog.h"
#include "framework/SystemLibrary.h"
#include "harness/ResourceCounter.h"
#include "res/resource.h"
#include "tests/support/fixtures/ThreadWindows.h"
#include "tests/support/fixtures/Watchdog.h"
#include "tests/support/hooks/AllocationCounter.h"
#include "tests/support/standins/FailingCalls.h"

using namespace trellwick;

// The platform's calls failing, one at a time: for each kind of call that can
// fail for lack of resources, the k-th call of that kind fails in a run of its
// own, over the path of a user who starts the program, hovers and activates
// its link, asks the controls for their screen-reader objects, moves the main
// dialog to 144 DPI and back, has an OK rejected with the warning, opens the
// links dialog (hovered, asked, activated and moved to 144 DPI and back) and
// closes. Every run ends usable or as a failed start, passes no null handle
// that a failure gave, and gives back every GDI object, image list, borrowed
// DC, window and heap block it had.

namespace {

struct ProgramRun {
    int exitCode = -1;
    bool mainShown = false;
    bool warningShown = false;
    bool linksShown = false;
    bool closed = false;
    DWORD started = 0;
    const char* waitingFor = "the main dialog to show";
    bool gaveUp = false;
};

// A run of the user's path takes well under a second; one that has not ended
// in this long waits for something that will not come.
const DWORD runLimitMs = 60000;

ProgramRun run;
int programRuns;  // in this process
typedef HRESULT(WINAPI* ObjectFromLresultCall)(LRESULT, REFIID, WPARAM, void**);
ObjectFromLresultCall objectFromLresult;

// The pointer over a control along its first lines, and away again.
void Hover(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    RECT client;
    GetClientRect(control, &client);
    for (int y = 4; y < client.bottom && y < 40; y += 12) {
        for (int x = 4; x < client.right; x += 24)
            SendMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    SendMessageA(control, WM_MOUSELEAVE, 0, 0);
}

// What a screen reader asks first, taken and given back.
void AskAccessible(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    const LRESULT answer = SendMessageA(control, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    IAccessible* object = NULL;
    if (answer > 0 && SUCCEEDED(objectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&object))) &&
        object)
        object->Release();
}

// To 144 DPI, as a move to another screen, and back.
void ChangeDpiThereAndBack(HWND dialog)
{
    RECT frame;
    GetWindowRect(dialog, &frame);
    RECT larger = {frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, 3, 2),
                   frame.top + MulDiv(frame.bottom - frame.top, 3, 2)};
    SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&larger));
    SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
}

void AnswerModal(HWND main)
{
    HWND box = ThreadWindow("Trellwick", main, 0);
    if (box && !run.warningShown) {
        run.warningShown = true;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    HWND links = ThreadWindow("About", NULL, IDC_HOVER_LINK);
    if (links && !run.linksShown) {
        run.linksShown = true;
        Resize(links, 60, 20);
        Resize(links, -60, -20);
        for (int id : {IDC_HOVER_LINK, IDC_UNDERLINED_LINK, IDC_BOLD_LINK}) {
            Hover(links, id);
            AskAccessible(links, id);
        }
        ChangeDpiThereAndBack(links);
        SendMessageA(GetDlgItem(links, IDC_HOVER_LINK), WM_CHAR, VK_SPACE, 0);
        PostMessageA(links, WM_COMMAND, IDOK, 0);
    }
}

// Ends a run that waits too long: says what it waited for, and quits every
// loop, the modal ones first (each passes the quit on), so that the run fails
// in place of hanging.
bool GiveUpIfTooLong()
{
    if (run.gaveUp || GetTickCount() - run.started < runLimitMs)
        return run.gaveUp;
    run.gaveUp = true;
    fprintf(stderr, "gave up after %lu s waiting for %s\n", static_cast<unsigned long>(runLimitMs / 1000),
            run.waitingFor);
    ADD_FAILURE() << "the run gave up after " << runLimitMs / 1000 << " s waiting for " << run.waitingFor;
    PostQuitMessage(99);
    return true;
}

VOID CALLBACK PlayUser(HWND, UINT, UINT_PTR, DWORD)
{
    static bool playing;
    if (GiveUpIfTooLong())
        return;
    HWND main = ThreadWindow("Trellwick", NULL, IDC_SEASON);
    if (!main || run.closed)
        return;
    if (playing) {  // inside a modal loop of the step below
        AnswerModal(main);
        return;
    }
    playing = true;
    run.mainShown = true;
    Resize(main, 80, 60);
    Resize(main, -80, -60);
    Hover(main, IDC_LINK);
    Hover(main, IDC_BITMAP_BUTTON);
    for (int id : {IDC_LINK, IDC_BITMAP_BUTTON, IDC_PICTURE_BUTTON})
        AskAccessible(main, id);
    SendMessageA(GetDlgItem(main, IDC_LINK), WM_CHAR, VK_SPACE, 0);
    ChangeDpiThereAndBack(main);
    UpdateWindow(main);
    Command(main, IDC_PICTURE_BUTTON);
    SetDlgItemTextA(main, IDC_SEASON, "9");
    run.waitingFor = "the warning of a number out of range, and its end";
    Command(main, IDOK);  // the warning, answered from the box's modal loop
    run.waitingFor = "the links dialog, and its end";
    Command(main, IDC_MORE_LINKS);
    SetDlgItemTextA(main, IDC_SEASON, "3");
    run.waitingFor = "the program to end after OK";
    run.closed = true;
    PostMessageA(main, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(main, IDOK)));
    playing = false;
}

// The program's own GDI objects, image lists and borrowed DCs, the process's
// windows and the framework's heap blocks.
struct Counts {
    ResourceCounts live;
    int windows;
    size_t blocks;
};

// One run as WinMain makes it, with the kind's failAt-th call failing.
ProgramRun RunProgram(int kind, int failAt, Counts* left)
{
    run = ProgramRun();
    run.started = GetTickCount();
    ++programRuns;
    const ResourceCounts before = LiveResources();
    const int windowsBefore = CountProcessWindows();
    CAllocationCounter* blocks = new CAllocationCounter;
    ResetFailingCalls(kind, failAt);
    UINT_PTR timer = SetTimer(NULL, 0, 10, PlayUser);
    {
        // The timer's give-up needs a thread that takes messages; this one does not.
        CWatchdog stuck(2 * runLimitMs, &run.waitingFor);
        if (SUCCEEDED(appState.Init(GetModuleHandleA(NULL))))
            run.exitCode = RunMainDialog(NULL, SW_SHOWNORMAL);
        else
            run.exitCode = 0;
        run.waitingFor = "the program's state and COM to end";
        appState.Term();
        UninitializeComOnDemand();
    }
    KillTimer(NULL, timer);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    const ResourceCounts after = LiveResources();
    left->live.gdiObjects = after.gdiObjects - before.gdiObjects;
    left->live.imageLists = after.imageLists - before.imageLists;
    left->live.screenDCs = after.screenDCs - before.screenDCs;
    left->windows = CountProcessWindows() - windowsBefore;
    left->blocks = blocks->LiveBlocks();
    delete blocks;
    return run;
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pointers)
{
    fprintf(stderr, "crash 0x%08lX at %p\n", pointers->ExceptionRecord->ExceptionCode,
            pointers->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    ExitProcess(3);
}

struct Tally {
    int kinds = 0, points = 0, usable = 0, failedStarts = 0;
};

// A run with one call failed: no null handle passed on, nothing left, and
// usable (the links dialog missing only when it could not be made) or a
// failed start.
void Judge(int kind, int k, const ProgramRun& r, const Counts& left, Tally& tally)
{
    const FailingCallState& seen = failingCalls;
    ++tally.points;
    EXPECT_EQ(1, seen.failures) << "the call was not made";
    EXPECT_EQ(0, seen.nullCalls) << "a null handle passed to " << seen.firstNullCall;
    EXPECT_EQ(0, left.live.gdiObjects) << "GDI objects left";
    EXPECT_EQ(0, left.live.imageLists) << "image lists left";
    EXPECT_EQ(0, left.live.screenDCs) << "borrowed DCs left";
    EXPECT_EQ(0, left.windows) << "windows left";
    EXPECT_EQ(0u, left.blocks) << "heap blocks left";
    if (r.exitCode == 0) {
        ++tally.failedStarts;
        EXPECT_FALSE(r.mainShown);
        return;
    }
    ++tally.usable;
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(r.mainShown);
    // The rejected OK is told: by the warning, or by a beep when it cannot be shown.
    EXPECT_TRUE(r.warningShown || (kind == CALL_MESSAGE_BOX && seen.beeps > 0)) << "the user was not told";
    if (!(kind == CALL_CREATE_DIALOG && k > 1)) {
        EXPECT_TRUE(r.linksShown);
    }
}

void SetUpSweep()
{
    SetUnhandledExceptionFilter(ReportCrash);
    ASSERT_TRUE(InstallResourceCounter());
    ASSERT_TRUE(InstallFailingCalls());
    objectFromLresult = reinterpret_cast<ObjectFromLresultCall>(
        reinterpret_cast<void*>(GetProcAddress(LoadSystemLibrary("oleacc.dll"), "ObjectFromLresult")));
    ASSERT_TRUE(objectFromLresult);
    appState.Term();  // each run sets the state up and tears it down, as WinMain does
}

bool FullChecks()
{
    const char* full = getenv("TRELLWICK_FULL_CHECKS");
    return full && lstrcmpA(full, "1") == 0;
}

}  // namespace

TEST(PlatformFailure, EveryFailingCallOfAStartBothDialogsAndTheirDpiChangeMayFail)
{
    SetUpSweep();
    Counts left = {};
    Tally tally;
    // A first run makes the calls made once for the process (the test below
    // fails those); the second counts what every later run makes.
    RunProgram(-1, 0, &left);
    const ProgramRun normal = RunProgram(-1, 0, &left);
    const FailingCallState counted = failingCalls;
    EXPECT_EQ(1, normal.exitCode);
    EXPECT_TRUE(normal.mainShown && normal.warningShown && normal.linksShown);
    EXPECT_EQ(2, counted.shellOpened) << "both links were opened";
    EXPECT_EQ(0, counted.nullCalls) << counted.firstNullCall;
    EXPECT_EQ(0, left.live.gdiObjects + left.live.imageLists + left.live.screenDCs + left.windows);
    EXPECT_EQ(0u, left.blocks);
    EXPECT_EQ(6, counted.calls[CALL_ACCESSIBLE_OBJECT]) << "screen-reader objects made";

    // The default sweep tries each kind's first calls and then a spread of
    // the rest; the full one tries every call.
    const int firstEvery = FullChecks() ? 1 << 30 : 12;
    for (int kind = 0; kind < CALL_KINDS; ++kind) {
        const int total = counted.calls[kind];
        printf("%-55s %4d calls\n", FailingCallName(kind), total);
        if (total > 0)
            ++tally.kinds;
        const int step = total <= firstEvery ? 1 : (total - firstEvery) / firstEvery + 1;
        for (int k = 1; k <= total; k += k < firstEvery ? 1 : step) {
            SCOPED_TRACE(::testing::Message() << FailingCallName(kind) << ": call " << k << " of " << total << " fails");
            fprintf(stderr, "%s: call %d fails\n", FailingCallName(kind), k);  // names the run if it crashes
            Judge(kind, k, RunProgram(kind, k, &left), left, tally);
        }
    }
    printf("kinds of call reached: %d of %d; failure points tried: %d; usable: %d; failed starts: %d\n",
           tally.kinds, CALL_KINDS, tally.points, tally.usable, tally.failedStarts);

    appState.Init(GetModuleHandleA(NULL));
}

// The calls the program makes once for the process while they succeed (the
// link's activation message, the accessibility libraries), failed where they
// are made: the run stays usable, and the next run serves the screen reader.
// Each needs a process of its own, as CTest runs each test.
class PlatformFailureOnce : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PlatformFailureOnce, CallMadeOnceForTheProcessMayFailAndIsAskedAgain)
{
    if (programRuns > 0)
        GTEST_SKIP() << "the program has run in this process already";
    SetUpSweep();
    Counts left = {};
    Tally tally;
    const int kind = GetParam().first, k = GetParam().second;
    SCOPED_TRACE(::testing::Message() << FailingCallName(kind) << ": call " << k << " of the process fails");
    Judge(kind, k, RunProgram(kind, k, &left), left, tally);
    const ProgramRun again = RunProgram(-1, 0, &left);
    EXPECT_EQ(1, again.exitCode);
    EXPECT_EQ(6, failingCalls.calls[CALL_ACCESSIBLE_OBJECT]) << "screen-reader objects made";
    appState.Init(GetModuleHandleA(NULL));
}

// The first accessible request registers the message, then loads oleacc and oleaut32.
INSTANTIATE_TEST_SUITE_P(FirstCalls, PlatformFailureOnce,
                         ::testing::Values(std::make_pair(CALL_REGISTER_MESSAGE, 1), std::make_pair(CALL_LOAD_LIBRARY, 1),
                                           std::make_pair(CALL_LOAD_LIBRARY, 2)));

namespace {

// A stand-in for the platform's quotas (10,000 GDI and 10,000 USER objects a
// process by default), which Wine does not have: every new object beyond a
// limit is refused, as the platform refuses it at its quota.
long gdiLimit = LONG_MAX;
int userLimit = INT_MAX;
long gdiPeak;
int userPeak;

bool RefuseBeyondQuota(int kind)
{
    switch (kind) {
    case CALL_CREATE_FONT:
    case CALL_CREATE_BITMAP:
    case CALL_CREATE_BRUSH_PEN_RGN:
    case CALL_CREATE_MEMORY_DC:
    case CALL_IMAGE_LIST_CREATE:
    case CALL_LOAD_IMAGE: {
        const long live = LiveResources().gdiObjects;
        if (live >= gdiLimit)
            return true;
        if (live + 1 > gdiPeak)
            gdiPeak = live + 1;
        return false;
    }
    case CALL_CREATE_WINDOW:
    case CALL_CREATE_DIALOG: {
        const int live = CountProcessWindows();
        if (live >= userLimit)
            return true;
        if (live + 1 > userPeak)
            userPeak = live + 1;
        return false;
    }
    default:
        return false;
    }
}

bool linksOpened;

// Answers the links dialog: each label hovered along its lines, then OK.
VOID CALLBACK AnswerLinks(HWND, UINT, UINT_PTR, DWORD)
{
    HWND links = ThreadWindow("About", NULL, IDC_HOVER_LINK);
    if (!links || linksOpened)
        return;
    linksOpened = true;
    for (int id : {IDC_HOVER_LINK, IDC_UNDERLINED_LINK, IDC_BOLD_LINK})
        Hover(links, id);
    UpdateWindow(links);
    PostMessageA(links, WM_COMMAND, IDOK, 0);
}

bool operator==(const Counts& a, const Counts& b)
{
    return a.live.gdiObjects == b.live.gdiObjects && a.live.imageLists == b.live.imageLists &&
           a.live.screenDCs == b.live.screenDCs && a.windows == b.windows && a.blocks == b.blocks;
}

}  // namespace

// The process a few objects short of its quotas, the links dialog opened 100
// times with its labels hovered: each opening is made or fails cleanly, with
// nothing left and no null handle passed on; once objects are free again the
// next opening is whole.
TEST(QuotaEdge, LinksDialogOpensAHundredTimesAFewObjectsShortOfTheQuotas)
{
    ASSERT_TRUE(InstallResourceCounter());
    ASSERT_TRUE(InstallFailingCalls());
    CAllocationCounter blocks;
    CMessagePump pump;
    ASSERT_TRUE(appState.AddPump(&pump));
    CDemoDialog* main = new CDemoDialog;
    ASSERT_TRUE(main->CreateModeless(NULL, 0));
    ShowWindow(main->hwnd, SW_SHOWNORMAL);
    UpdateWindow(main->hwnd);
    UINT_PTR timer = SetTimer(NULL, 0, 10, AnswerLinks);
    const auto now = [&] { return Counts{LiveResources(), CountProcessWindows(), blocks.LiveBlocks()}; };
    const auto open = [&] {
        linksOpened = false;
        Command(main->hwnd, IDC_MORE_LINKS);
        return linksOpened;
    };

    // What one opening needs beyond the main dialog.
    ResetFailingCalls(-1, 0, RefuseBeyondQuota);
    const Counts base = now();
    gdiPeak = base.live.gdiObjects;
    userPeak = base.windows;
    ASSERT_TRUE(open());
    ASSERT_TRUE(base == now());
    const long gdiNeed = gdiPeak - base.live.gdiObjects;
    const int userNeed = userPeak - base.windows;
    printf("a links dialog needs %ld GDI objects and %d windows of its own\n", gdiNeed, userNeed);
    ASSERT_GT(gdiNeed, 0);
    ASSERT_GT(userNeed, 0);

    // Each opening a different few short of the two quotas.
    int made = 0, refused = 0;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const long gdiRoom = i % (gdiNeed + 1);
        const int userRoom = (i / (static_cast<int>(gdiNeed) + 1) + i) % (userNeed + 1);
        gdiLimit = base.live.gdiObjects + gdiRoom;
        userLimit = base.windows + userRoom;
        ResetFailingCalls(-1, 0, RefuseBeyondQuota);
        const bool shown = open();
        (shown ? made : refused) += 1;
        EXPECT_EQ(0, failingCalls.nullCalls) << "a null handle passed to " << failingCalls.firstNullCall << " with room for "
                                             << gdiRoom << " GDI objects and " << userRoom << " windows";
        const Counts after = now();
        EXPECT_TRUE(base == after) << "GDI objects " << after.live.gdiObjects - base.live.gdiObjects << ", windows "
                                   << after.windows - base.windows << ", blocks "
                                   << static_cast<long>(after.blocks) - static_cast<long>(base.blocks)
                                   << " left with room for " << gdiRoom << " GDI objects and " << userRoom << " windows";
        if (userRoom == 0) {
            EXPECT_FALSE(shown) << "a dialog made beyond the quota";
        }
    }
    printf("openings at the quotas' edge: %d made, %d refused\n", made, refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(made, 0);

    // Objects free again: the next opening is whole, its fonts and tooltips made.
    gdiLimit = LONG_MAX;
    userLimit = INT_MAX;
    ResetFailingCalls(-1, 0, RefuseBeyondQuota);
    gdiPeak = base.live.gdiObjects;
    userPeak = base.windows;
    EXPECT_TRUE(open());
    EXPECT_EQ(0, failingCalls.failures);
    EXPECT_EQ(gdiNeed, gdiPeak - base.live.gdiObjects);
    EXPECT_EQ(userNeed, userPeak - base.windows);
    EXPECT_TRUE(base == now());

    KillTimer(NULL, timer);
    ResetFailingCalls();
    DestroyWindow(main->hwnd);
    appState.RemovePump();
    delete main;
}
