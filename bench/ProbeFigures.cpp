// What the benchmark builds of the program and of the bare program publish
// after their start (bench/BenchProbe.h): idle passes and timer messages while
// untouched, the program's own GDI objects, its windows beyond the bare
// program's and the heap.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "bench/BenchProbe.h"
#include "bench/Figures.h"
#include "bench/Report.h"
#include "harness/ProgramDriver.h"

using namespace trellwick;

namespace {

// A started benchmark build with a read-only view of the block it publishes. The struct releases
// neither view nor mapping handle by itself, so FinishProbe is due after StartProbe even when that
// failed.
struct Probe {
    DWORD ProcessId() const { return exe.process.dwProcessId; }

    CProgram exe;
    HANDLE mapping;
    const BenchProbeBlock* block;
};

// Waits in two stages, each of up to 3000 tries 10 ms apart, about 30 seconds: first for the
// mapping to appear, then for firstIdleDone. A false result can leave the process running and the
// block mapped, for the caller to clean up.
bool StartProbe(const char* name, Probe& probe)
{
    // Cleared before Start, so that FinishProbe after a failed start finds no view or handle to
    // release.
    probe.mapping = NULL;
    probe.block = NULL;
    if (!probe.exe.Start(name, NULL, false))
        return false;
    char blockName[64];
    BenchProbeBlockName(probe.ProcessId(), blockName);
    for (int tries = 0; tries < 3000 && !probe.block; ++tries) {
        probe.mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, blockName);
        if (probe.mapping)
            probe.block = static_cast<const BenchProbeBlock*>(
                MapViewOfFile(probe.mapping, FILE_MAP_READ, 0, 0, sizeof(BenchProbeBlock)));
        if (!probe.block)
            Sleep(10);
    }
    for (int tries = 0; tries < 3000 && probe.block && !probe.block->firstIdleDone; ++tries)
        Sleep(10);
    return probe.block && probe.block->firstIdleDone;
}

void FinishProbe(Probe& probe)
{
    if (probe.block)
        UnmapViewOfFile(probe.block);
    if (probe.mapping)
        CloseHandle(probe.mapping);
    probe.exe.Close();
}

// Window classes of a process with their counts, as "class:count" pairs.
struct ClassList {
    char names[64][48];
    int counts[64];
    int used;
    DWORD processId;

    // A window that vanishes during the listing gives no process or class name and is not counted.
    // Class names are cut to 47 characters, and once 64 different classes are held a new one is
    // dropped, while the known ones still count.
    void Add(HWND window)
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        // ListWindows also passes in message-only windows of other processes; this test keeps them
        // out.
        if (owner != processId)
            return;
        char name[48];
        if (!GetClassNameA(window, name, sizeof name))
            return;
        for (int i = 0; i < used; ++i) {
            if (strcmp(names[i], name) == 0) {
                ++counts[i];
                return;
            }
        }
        if (used < 64) {
            lstrcpynA(names[used], name, sizeof names[used]);
            counts[used++] = 1;
        }
    }
    int CountOf(const char* name) const
    {
        for (int i = 0; i < used; ++i) {
            if (strcmp(names[i], name) == 0)
                return counts[i];
        }
        return 0;
    }
};

BOOL CALLBACK AddChild(HWND window, LPARAM lParam)
{
    reinterpret_cast<ClassList*>(lParam)->Add(window);
    return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM lParam)
{
    ClassList& list = *reinterpret_cast<ClassList*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != list.processId)
        return TRUE;
    list.Add(window);
    // EnumChildWindows reaches descendants at every depth, so AddChild needs no recursion of its
    // own.
    EnumChildWindows(window, AddChild, lParam);
    return TRUE;
}

void ListWindows(DWORD processId, ClassList& list)
{
    list.used = 0;
    list.processId = processId;
    EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&list));
    // EnumWindows leaves out message-only windows, so they are walked under HWND_MESSAGE, each
    // window found being the start of the next search.
    for (HWND window = FindWindowExA(HWND_MESSAGE, NULL, NULL, NULL); window;
         window = FindWindowExA(HWND_MESSAGE, window, NULL, NULL)) {
        list.Add(window);
        EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(&list));
    }
}

// The windows that the program has beyond the bare program's, and what needs
// them: anything else is a window that no control asked for.
struct ExpectedWindow {
    const char* className;
    int count;
    const char* reason;
};

// The count is the most windows of a class that the program may have beyond the bare program's;
// fewer, or none, pass too.
const ExpectedWindow expectedWindows[] = {
    {"tooltips_class32", 2, "tooltips of the link label and the bitmap button, after a hover"},
    {"ScrollBar", 1, "size grip"},
    {"OleMainThreadWndClass", 1, "COM's window: the input method's at the first focus, or a link's or screen reader's"},
};

const ExpectedWindow* FindExpected(const char* className)
{
    for (size_t i = 0; i < sizeof expectedWindows / sizeof expectedWindows[0]; ++i) {
        // Windows compares class names without regard to case, so the lookup does the same.
        if (lstrcmpiA(expectedWindows[i].className, className) == 0)
            return &expectedWindows[i];
    }
    return 0;
}

}  // namespace

void MeasureProbes(int idleSeconds)
{
    Probe program, bare;
    if (!StartProbe("TrellwickProbe.exe", program)) {
        Broken("idle/memory", "the benchmark build did not reach its first idle tick");
        FinishProbe(program);
        return;
    }
    if (!StartProbe("TrellwickBareProbe.exe", bare)) {
        Broken("memory", "the bare benchmark build did not reach its first idle tick");
        FinishProbe(bare);
        FinishProbe(program);
        return;
    }
    ClassList programWindows, bareWindows;
    ListWindows(program.ProcessId(), programWindows);
    ListWindows(bare.ProcessId(), bareWindows);

    // Both stay untouched meanwhile; the program's first idle pass is its start.
    LONG passesAtStart = program.block->idlePasses;
    Sleep(static_cast<DWORD>(idleSeconds) * 1000);
    LONG laterPasses = program.block->idlePasses - passesAtStart;
    // The first pass belongs to the start: a count of 1 gives 0 and holds the budget, 3 gives 2
    // and breaks it. Passes and timer messages must be read before the pointer moves, since the
    // hover below causes some of both.
    LONG extraAfterFirst = program.block->idlePasses - 1;
    LONG timers = program.block->timerMessages;

    char figure[96], text[160];
    snprintf(figure, sizeof figure, "idle.passes after the first in %d s", idleSeconds);
    Budget(figure, static_cast<double>(extraAfterFirst), "%.0f", "== 0", extraAfterFirst == 0);
    snprintf(figure, sizeof figure, "idle.timer messages in %d s", idleSeconds);
    Budget(figure, static_cast<double>(timers), "%.0f", "== 0", timers == 0);
    (void)laterPasses;

    // For the record: the pointer at rest on the bitmap button, whose tooltip
    // then shows. The tooltip control checks for the pointer leaving it by a
    // timer of its own, and each of its ticks ends a burst for the pump.
    HWND dialog = FindWindowOfProcess(program.ProcessId(), "Trellwick", NULL);
    RECT button;
    // Without the dialog or the control there is no rectangle, and the hover figure is left out
    // without being reported as broken.
    if (dialog && GetWindowRect(GetDlgItem(dialog, 1002), &button)) {
        LONG passesBefore = program.block->idlePasses;
        LONG timersBefore = program.block->timerMessages;
        // Two positions one pixel apart make sure that the pointer moves over the button even if
        // it already stood at the centre: with edges at 100 and 180 it goes to 141, then to 140.
        SetCursorPos((button.left + button.right) / 2 + 1, (button.top + button.bottom) / 2);
        Sleep(50);
        SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        Sleep(2000);
        snprintf(text, sizeof text, "%ld/%ld", static_cast<long>(program.block->idlePasses - passesBefore),
                 static_cast<long>(program.block->timerMessages - timersBefore));
        Record("idle.passes/timers, 2 s on bitmap button", text);
        SetCursorPos(0, 0);
    }

    double heapRatio = static_cast<double>(program.block->heapBusyBytes) / static_cast<double>(bare.block->heapBusyBytes);
    snprintf(text, sizeof text, "%.0f/%.0f KB", program.block->heapBusyBytes / 1024.0, bare.block->heapBusyBytes / 1024.0);
    Record("memory.heap busy program/bare", text);
    snprintf(text, sizeof text, "%.2fx", heapRatio);
    Record("memory.heap busy ratio", text);

    // A reference into the mapped view, not a copy, so it must not be used once FinishProbe has
    // unmapped the block.
    const BenchProbeBlock& counts = *program.block;
    snprintf(text, sizeof text, "%ld/%ld/%ld", static_cast<long>(counts.gdiObjects), static_cast<long>(counts.imageLists),
             static_cast<long>(counts.screenDCs));
    // A font for the hovered link, the picture button's bitmap, the dialog's two icons.
    BudgetText("memory.GDI objects/image lists/DCs", text, "<= 4/1/0",
           counts.gdiObjects <= 4 && counts.imageLists <= 1 && counts.screenDCs == 0);

    bool windowsExpected = true;
    char listed[512] = "";
    for (int i = 0; i < programWindows.used; ++i) {
        // Three windows of a class against one in the bare program give 2, which the tooltip entry
        // allows; four give 3 and break the budget.
        int extra = programWindows.counts[i] - bareWindows.CountOf(programWindows.names[i]);
        if (extra <= 0)
            continue;
        const ExpectedWindow* expected = FindExpected(programWindows.names[i]);
        if (!expected || extra > expected->count)
            windowsExpected = false;
        char one[96];
        snprintf(one, sizeof one, "%s%s +%d", listed[0] ? ", " : "", programWindows.names[i], extra);
        // The bound is the room left less the terminator, so a long list is cut short instead of
        // running past the buffer.
        strncat(listed, one, sizeof listed - strlen(listed) - 1);
    }
    // The two totals come from the blocks and are only shown; the verdict rests on the class lists
    // compared above.
    snprintf(text, sizeof text, "%ld/%ld", static_cast<long>(counts.windows), static_cast<long>(bare.block->windows));
    BudgetText("memory.windows program/bare", text, "listed only", windowsExpected);
    printf("    windows beyond the bare program's: %s\n", listed[0] ? listed : "none");
    for (size_t i = 0; i < sizeof expectedWindows / sizeof expectedWindows[0]; ++i)
        printf("    allowed: %s +%d (%s)\n", expectedWindows[i].className, expectedWindows[i].count,
               expectedWindows[i].reason);

    FinishProbe(bare);
    FinishProbe(program);
}
