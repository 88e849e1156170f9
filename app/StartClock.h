#pragma once
#include <windows.h>

#include "app/MessagePump.h"

// The benchmark switch. Started with exactly "--startup-clock" as its command
// line, the program writes the microseconds from WinMain to the end of its
// first idle pass to its standard output, as "startup-us N", after the marks
// of its steps (app/StartProfile.h). Without the switch nothing is timed: the
// command line is compared once and the pump gets no extra task.
class CStartClock : public trellwick::IPumpIdle {
public:
    explicit CStartClock(LPCSTR commandLine);

    bool IsAsked() const { return asked; }
    // Reports once, at the first idle pass; later passes do nothing.
    bool OnIdleTick();
    LONGLONG ElapsedMicroseconds() const;

protected:
    bool asked;
    bool reported;
    LARGE_INTEGER started;
};

// Whether the command line is the benchmark switch.
bool IsStartClockSwitch(LPCSTR commandLine);
