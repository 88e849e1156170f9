#include "app/StartProfile.h"

namespace trellwick {

namespace {

struct StartMark {
    StartStep step;
    LARGE_INTEGER at;
};

bool keeping;
int kept;
StartMark steps[32];

}  // namespace

void KeepStartSteps()
{
    keeping = true;
}

void MarkStartStep(StartStep step)
{
    // Once the array is full, later marks are dropped and the earliest ones stay.
    if (!keeping || kept == sizeof(steps) / sizeof(steps[0]))
        return;
    steps[kept].step = step;
    QueryPerformanceCounter(&steps[kept].at);
    ++kept;
}

void WriteStartSteps(HANDLE output, const LARGE_INTEGER& from, const LARGE_INTEGER& frequency)
{
    for (int i = 0; i < kept; ++i) {
        char line[96];
        const LONGLONG microseconds = (steps[i].at.QuadPart - from.QuadPart) * 1000000 / frequency.QuadPart;
        const int length =
            wsprintfA(line, "startup-step %d %lu\r\n", steps[i].step, static_cast<unsigned long>(microseconds));
        DWORD written = 0;
        WriteFile(output, line, static_cast<DWORD>(length), &written, NULL);
    }
}

}  // namespace trellwick
