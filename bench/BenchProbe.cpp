#include "bench/BenchProbe.h"

#include "harness/ResourceCounter.h"

using namespace trellwick;

namespace {

// A hook procedure gets no object pointer, so it reaches the block through this variable.
BenchProbeBlock* publishedBlock;

// Sees every message that the thread's queue hands out; only those removed
// from the queue count, so a peek that leaves a timer there is not counted twice.
LRESULT CALLBACK CountTimers(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_TIMER && publishedBlock)
        InterlockedIncrement(&publishedBlock->timerMessages);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

CBenchProbe::CBenchProbe(LPCSTR commandLine) : CStartClock(commandLine), mapping(0), block(0), messageHook(0)
{
    // Without the switch the base class took no start time, so it is taken here. Step marks stay
    // off in that case.
    if (!asked) {
        asked = true;
        QueryPerformanceCounter(&started);
    }
    InstallResourceCounter();
    char name[64];
    BenchProbeBlockName(GetCurrentProcessId(), name);
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(BenchProbeBlock), name);
    if (mapping)
        block = static_cast<BenchProbeBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(BenchProbeBlock)));
    publishedBlock = block;
    messageHook = SetWindowsHookExA(WH_GETMESSAGE, CountTimers, NULL, GetCurrentThreadId());
}

CBenchProbe::~CBenchProbe()
{
    if (messageHook)
        UnhookWindowsHookEx(messageHook);
    // Cleared after the hook is removed and before the view is unmapped, so CountTimers cannot
    // write to an unmapped block.
    publishedBlock = 0;
    if (block)
        UnmapViewOfFile(block);
    if (mapping)
        CloseHandle(mapping);
}

bool CBenchProbe::OnIdleTick()
{
    if (!block)
        return CStartClock::OnIdleTick();
    InterlockedIncrement(&block->idlePasses);
    if (!block->firstIdleDone) {
        // Taken before the counting below, whose own cost would otherwise add to the start-up
        // time.
        block->startupMicroseconds = ElapsedMicroseconds();
        ResourceCounts live = LiveResources();
        block->gdiObjects = live.gdiObjects;
        block->imageLists = live.imageLists;
        block->screenDCs = live.screenDCs;
        block->windows = CountProcessWindows();
        block->heapBusyBytes = static_cast<LONGLONG>(HeapBusyBytes());
        // Set last, so a reader in another process that sees 1 finds the other figures complete.
        InterlockedExchange(&block->firstIdleDone, 1);
    }
    return CStartClock::OnIdleTick();
}
