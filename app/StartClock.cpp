#include "app/StartClock.h"

#include "app/StartProfile.h"

using namespace trellwick;

bool IsStartClockSwitch(LPCSTR commandLine)
{
    return commandLine && lstrcmpA(commandLine, "--startup-clock") == 0;
}

CStartClock::CStartClock(LPCSTR commandLine) : asked(IsStartClockSwitch(commandLine)), reported(false)
{
    started.QuadPart = 0;
    if (asked) {
        QueryPerformanceCounter(&started);
        KeepStartSteps();
    }
}

LONGLONG CStartClock::ElapsedMicroseconds() const
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // Multiplying first keeps the fraction: 25000 ticks at 10000000 per second give 2500
    // microseconds, where dividing first would give 0.
    return (now.QuadPart - started.QuadPart) * 1000000 / frequency.QuadPart;
}

bool CStartClock::OnIdleTick()
{
    if (!asked || reported)
        return false;
    reported = true;
    // Read before any output, so the time spent writing the report is not counted.
    const unsigned long elapsed = static_cast<unsigned long>(ElapsedMicroseconds());
    // The steps first: the total ends the report.
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    WriteStartSteps(GetStdHandle(STD_OUTPUT_HANDLE), started, frequency);
    char line[48];
    int length = wsprintfA(line, "startup-us %lu\r\n", elapsed);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, NULL);
    return false;
}
