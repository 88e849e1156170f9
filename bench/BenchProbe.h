#pragma once
#include <windows.h>

#include "app/StartClock.h"

// What the benchmark builds of the program and of the bare program publish,
// in a named shared block that the bench driver opens by process id.
struct BenchProbeBlock {
    LONG idlePasses;     // idle passes since start
    LONG timerMessages;  // WM_TIMER messages that the thread took from its queue
    LONG firstIdleDone;  // 1 once the fields below hold the first idle tick's values
    LONG gdiObjects;     // live objects that the program's own code created
    LONG imageLists;
    LONG screenDCs;
    LONG windows;        // every window of the process
    LONG reserved;
    LONGLONG heapBusyBytes;
    LONGLONG startupMicroseconds;
};

// The shared block's name for a process: "TrellwickBenchProbe-<pid>".
inline void BenchProbeBlockName(DWORD processId, char name[64])
{
    wsprintfA(name, "TrellwickBenchProbe-%lu", processId);
}

// The start watcher of the benchmark builds: always on, it installs the
// resource counter and a message hook when constructed (the first line of
// WinMain), counts every idle pass and publishes at the first one.
class CBenchProbe : public CStartClock {
public:
    explicit CBenchProbe(LPCSTR commandLine);
    ~CBenchProbe();

    bool OnIdleTick();

private:
    HANDLE mapping;
    BenchProbeBlock* block;
    HHOOK messageHook;
};
