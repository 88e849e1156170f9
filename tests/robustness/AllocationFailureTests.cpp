#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>

#include "app/AppState.h"
#include "app/RunMainDialog.h"
#include "res/resource.h"
#include "tests/support/fixtures/ThreadWindows.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

namespace {

// One run of the program's user interface as WinMain runs it, driven from a
// thread timer: the timer fires in the pump's loop and in every modal loop
// the program enters, so one procedure plays the user throughout.
struct ProgramRun {
    int exitCode = -1;
    bool mainShown = false;
    bool warningShown = false;
    std::string warningText;
    bool linksShown = false;
    bool closed = false;
    // Allocations made up to the end of the start, and before and after the
    // links dialog's run.
    int startEnd = -1, linksBegin = -1, linksEnd = -1;
};

ProgramRun run;
const CAllocationCounter* counter;

HWND MainDialog()
{
    return ThreadWindow("Trellwick", NULL, IDC_SEASON);
}

// Answers whatever modal window is up: the warning box and the links dialog.
void AnswerModal(HWND main)
{
    HWND box = ThreadWindow("Trellwick", main);
    if (box && !run.warningShown) {
        run.warningShown = true;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char className[16] = "", text[128] = "";
            GetClassNameA(child, className, sizeof(className));
            if (lstrcmpiA(className, "Static") == 0 && GetWindowTextA(child, text, sizeof(text)) > 0)
                run.warningText = text;
        }
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    HWND links = ThreadWindow("About", NULL);
    if (links && !run.linksShown) {
        run.linksShown = true;
        Resize(links, 60, 20);
        Resize(links, -60, -20);
        PostMessageA(links, WM_COMMAND, IDOK, 0);
    }
}

VOID CALLBACK PlayUser(HWND, UINT, UINT_PTR, DWORD)
{
    static bool playing;
    HWND main = MainDialog();
    if (!main || run.closed)
        return;
    if (playing) {  // called again inside a modal loop of the step below
        AnswerModal(main);
        return;
    }
    playing = true;
    run.mainShown = true;
    run.startEnd = counter->Allocations();
    Resize(main, 80, 60);
    Resize(main, -80, -60);
    Command(main, IDC_PICTURE_BUTTON);  // toggles the bitmap button at the next idle sweep
    SetDlgItemTextA(main, IDC_SEASON, "9");
    Command(main, IDOK);  // the warning, answered from the box's modal loop
    run.linksBegin = counter->Allocations();
    Command(main, IDC_MORE_LINKS);
    run.linksEnd = counter->Allocations();
    SetDlgItemTextA(main, IDC_SEASON, "3");
    run.closed = true;
    PostMessageA(main, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(main, IDOK)));
    playing = false;
}

// Start, a rejected OK, a links dialog, and OK, with the allocation failAt failing.
ProgramRun RunProgram(int failAt, CAllocationCounter*& used)
{
    run = ProgramRun();
    static CAllocationCounter* current;
    current = new CAllocationCounter(failAt);
    counter = current;
    used = current;
    UINT_PTR timer = SetTimer(NULL, 0, 10, PlayUser);
    if (SUCCEEDED(appState.Init(GetModuleHandleA(NULL))))
        run.exitCode = RunMainDialog(NULL, SW_SHOWNORMAL);
    else
        run.exitCode = 0;
    appState.Term();
    KillTimer(NULL, timer);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    return run;
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pointers)
{
    fprintf(stderr, "crash 0x%08lX at %p\n", pointers->ExceptionRecord->ExceptionCode,
            pointers->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    ExitProcess(3);
}

}  // namespace

TEST(AllocationFailure, EveryAllocationOfAStartALinksDialogAndACloseMayFail)
{
    SetUnhandledExceptionFilter(ReportCrash);
    appState.Term();  // each run sets the state up and tears it down, as WinMain does

    CAllocationCounter* counting = NULL;
    const ProgramRun normal = RunProgram(0, counting);
    const int total = counting->Allocations();
    EXPECT_EQ(1, normal.exitCode);
    EXPECT_TRUE(normal.mainShown);
    EXPECT_TRUE(normal.warningShown);
    EXPECT_EQ("Enter a number between 1 and 7", normal.warningText);
    EXPECT_TRUE(normal.linksShown);
    EXPECT_EQ(0u, counting->LiveBlocks());
    delete counting;
    ASSERT_GT(total, 0);
    printf("allocations in a start, a rejected OK, a links dialog and a close: %d "
           "(start %d, links dialog %d to %d)\n",
           total, normal.startEnd, normal.linksBegin, normal.linksEnd);

    int failedStarts = 0;
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(::testing::Message() << "allocation " << k << " of " << total << " fails");
        fprintf(stderr, "allocation %d fails\n", k);  // names the run if it crashes
        CAllocationCounter* failing = NULL;
        const ProgramRun r = RunProgram(k, failing);
        EXPECT_TRUE(failing->Failed());
        // Every block that was had is given back, whichever one failed.
        EXPECT_EQ(0u, failing->LiveBlocks()) << failing->LiveBytes() << " bytes";
        delete failing;
        if (r.exitCode == 0) {
            // The start's fallback: no dialog, exit code 0, and only for a
            // failure before the dialog could show.
            ++failedStarts;
            EXPECT_FALSE(r.mainShown);
            EXPECT_LE(k, normal.startEnd);
            continue;
        }
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(r.mainShown);
        EXPECT_TRUE(r.warningShown);
        // A text that could not be formatted shows as an empty message.
        EXPECT_TRUE(r.warningText == normal.warningText || r.warningText.empty()) << r.warningText;
        const bool inLinksDialog = k > normal.linksBegin && k <= normal.linksEnd;
        if (!inLinksDialog) {
            EXPECT_TRUE(r.linksShown);
        }
    }
    printf("failure points run: %d, of which ended as a failed start: %d\n", total, failedStarts);

    appState.Init(GetModuleHandleA(NULL));
}
