#include "app/StartClock.h"

bool IsStartClockSwitch(LPCSTR commandLine)
{
    return commandLine && lstrcmpA(commandLine, "--startup-clock") == 0;
}

CStartClock::CStartClock(LPCSTR commandLine) : asked(IsStartClockSwitch(commandLine)), reported(false)
{
    started.QuadPart = 0;
    if (asked)
        QueryPerformanceCounter(&started);
}

LONGLONG CStartClock::ElapsedMicroseconds() const
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (now.QuadPart - started.QuadPart) * 1000000 / frequency.QuadPart;
}

bool CStartClock::OnIdleTick()
{
    if (!asked || reported)
        return false;
    reported = true;
    char line[48];
    int length = wsprintfA(line, "startup-us %lu\r\n", static_cast<unsigned long>(ElapsedMicroseconds()));
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, NULL);
    return false;
}
