// The start of the program against the bare program's, each started in turn
// with its own clock: the time to its first idle, the clock's own figure, the
// working set and the clock's marks of each step.
#include <windows.h>
#include <psapi.h>

#include <stdio.h>
#include <string.h>

#include "app/StartProfile.h"
#include "bench/Figures.h"
#include "bench/Report.h"
#include "harness/ProgramDriver.h"

using namespace trellwick;

namespace {

// The names of the steps that the programs mark by number.
const char* const stepNames[START_STEP_COUNT] = {
    "template-made", "InitLayout",     "icons",          "attach-controls", "fixed-tree",
    "bitmap-button", "lists-and-trees", "dialog-created", "ShowWindow",      "InitCommonControlsEx",
};

// The marks of a program's steps at start, in microseconds from its WinMain.
struct StartSteps {
    int count;
    char names[32][32];
    double microseconds[32];
};

// The microseconds that the program's own clock reports, or -1; the steps it
// reports before them go into steps.
long ReadClock(HANDLE output, StartSteps& steps)
{
    steps.count = 0;
    for (;;) {
        char text[96];
        DWORD used = 0, got = 0;
        while (used < sizeof text - 1 && ReadFile(output, text + used, 1, &got, NULL) && got == 1) {
            if (text[used++] == '\n')
                break;
        }
        text[used] = 0;
        if (used == 0)
            return -1;
        unsigned long microseconds = 0;
        if (sscanf(text, "startup-us %lu", &microseconds) == 1)
            return static_cast<long>(microseconds);
        int step = 0;
        if (steps.count < 32 && sscanf(text, "startup-step %d %lu", &step, &microseconds) == 2 && step >= 0 &&
            step < START_STEP_COUNT) {
            strcpy(steps.names[steps.count], stepNames[step]);
            steps.microseconds[steps.count++] = microseconds;
        }
    }
}

struct StartRun {
    double idleMs;   // from CreateProcess to WaitForInputIdle's return
    double clockMs;  // the program's own clock, or -1
    double workingSetKB;
    StartSteps steps;
};

bool RunOnce(const char* name, StartRun& run)
{
    CProgram program;
    double from = Now();
    if (!program.Start(name, "--startup-clock", true))
        return false;
    DWORD waited = WaitForInputIdle(program.process.hProcess, 30000);
    run.idleMs = (Now() - from) * 1000;
    run.clockMs = -1;
    run.workingSetKB = 0;
    bool ok = waited == 0;
    if (ok) {
        long microseconds = ReadClock(program.output, run.steps);
        ok = microseconds >= 0;
        run.clockMs = microseconds / 1000.0;
        // The clock has reported: the first idle tick is over.
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        if (GetProcessMemoryInfo(program.process.hProcess, &memory, sizeof memory))
            run.workingSetKB = memory.WorkingSetSize / 1024.0;
    }
    program.Close();
    return ok;
}

// Each step's median time from WinMain and what it adds to the one before,
// over the rounds that report the same steps as the first, then the rest of
// the start to the end of the first idle pass. The clocks are sorted already.
void PrintProfile(const char* program, const StartSteps* steps, double* clockMs, int rounds)
{
    double* at = new double[rounds];
    double previous = 0;
    for (int step = 0; step < steps[0].count; ++step) {
        int counted = 0;
        for (int round = 0; round < rounds; ++round) {
            if (steps[round].count == steps[0].count)
                at[counted++] = steps[round].microseconds[step] / 1000.0;
        }
        const double median = Median(at, counted);
        char figure[64], text[32];
        snprintf(figure, sizeof figure, "startup.step %s %s", program, steps[0].names[step]);
        snprintf(text, sizeof text, "%.1f ms +%.1f", median, median - previous);
        Record(figure, text);
        previous = median;
    }
    const double total = Median(clockMs, rounds);
    char figure[64], text[32];
    snprintf(figure, sizeof figure, "startup.step %s first-idle", program);
    snprintf(text, sizeof text, "%.1f ms +%.1f", total, total - previous);
    Record(figure, text);
    delete[] at;
}

}  // namespace

void MeasureStartUp(int rounds)
{
    double* idle[2] = {new double[rounds], new double[rounds]};
    double* clock[2] = {new double[rounds], new double[rounds]};
    double* workingSet[2] = {new double[rounds], new double[rounds]};
    StartSteps* steps[2] = {new StartSteps[rounds], new StartSteps[rounds]};
    const char* names[2] = {"Trellwick.exe", "TrellwickBare.exe"};
    bool ok = true;
    StartRun warmUp;
    ok = RunOnce(names[0], warmUp) && RunOnce(names[1], warmUp);
    // Each run gives both measures: the clock's one line costs the program
    // microseconds, against a start of a tenth of a second or more.
    for (int round = 0; round < rounds && ok; ++round) {
        for (int step = 0; step < 2 && ok; ++step) {
            int which = (round + step) % 2;
            StartRun run;
            ok = RunOnce(names[which], run);
            idle[which][round] = run.idleMs;
            clock[which][round] = run.clockMs;
            workingSet[which][round] = run.workingSetKB;
            steps[which][round] = run.steps;
        }
    }
    if (!ok) {
        Broken("startup", "a program did not start, idle or report its clock");
    } else {
        double idleRatio = Median(idle[0], rounds) / Median(idle[1], rounds);
        double clockRatio = Median(clock[0], rounds) / Median(clock[1], rounds);
        char text[80];
        snprintf(text, sizeof text, "%.0f/%.0f ms", Median(idle[0], rounds), Median(idle[1], rounds));
        Record("startup.WaitForInputIdle program/bare", text);
        Budget("startup.WaitForInputIdle ratio", idleRatio, "%.3fx", "<= 1.15x", idleRatio <= 1.15);
        snprintf(text, sizeof text, "%.1f/%.1f ms", Median(clock[0], rounds), Median(clock[1], rounds));
        Record("startup.own clock program/bare", text);
        Budget("startup.own clock ratio", clockRatio, "%.3fx", "<= 1.15x", clockRatio <= 1.15);
        double setRatio = Median(workingSet[0], rounds) / Median(workingSet[1], rounds);
        snprintf(text, sizeof text, "%.0f/%.0f KB", Median(workingSet[0], rounds), Median(workingSet[1], rounds));
        Record("memory.working set program/bare", text);
        Budget("memory.working set ratio", setRatio, "%.3fx", "<= 1.25x", setRatio <= 1.25);
        PrintProfile("program", steps[0], clock[0], rounds);
        PrintProfile("bare", steps[1], clock[1], rounds);
    }
    for (int i = 0; i < 2; ++i) {
        delete[] idle[i];
        delete[] clock[i];
        delete[] workingSet[i];
        delete[] steps[i];
    }
}

namespace {

// The program's setting "Colour Mode": 1 light, 2 dark, 0 none.
void SetColourModeSetting(DWORD mode)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Trellwick", 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    if (mode)
        RegSetValueExA(key, "Colour Mode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof mode);
    else
        RegDeleteValueA(key, "Colour Mode");
    RegCloseKey(key);
}

}  // namespace

void MeasureDarkStartUp(int rounds)
{
    // The same program dark and light in turn, by its setting.
    double* clock[2] = {new double[rounds], new double[rounds]};
    StartRun run;
    bool ok = RunOnce("Trellwick.exe", run);
    for (int round = 0; round < rounds && ok; ++round) {
        for (int step = 0; step < 2 && ok; ++step) {
            const int which = (round + step) % 2;
            SetColourModeSetting(which == 0 ? 2 : 1);
            ok = RunOnce("Trellwick.exe", run);
            clock[which][round] = run.clockMs;
        }
    }
    SetColourModeSetting(0);
    if (!ok) {
        Broken("startup.dark", "the program did not start, idle or report its clock");
    } else {
        const double ratio = Median(clock[0], rounds) / Median(clock[1], rounds);
        char text[80];
        snprintf(text, sizeof text, "%.1f/%.1f ms", Median(clock[0], rounds), Median(clock[1], rounds));
        Record("startup.own clock dark/light", text);
        Budget("startup.dark ratio", ratio, "%.3fx", "<= 1.1x", ratio <= 1.1);
    }
    delete[] clock[0];
    delete[] clock[1];
}

