#pragma once
#include <windows.h>

#include <stdio.h>

// A bound on a wait that the waiting thread cannot bound itself: a thread of
// its own that, when the watched work has not ended in time, says what it
// was waiting for and ends the test program with exit code 98, in place of a
// process that waits until the test's time limit, telling nothing. The text
// is read at the end, so the work can name each step as it goes.
class CWatchdog {
public:
    CWatchdog(DWORD limitMs, const char* const* waitingFor)
        : limitMs(limitMs), waitingFor(waitingFor), done(CreateEventA(NULL, TRUE, FALSE, NULL)),
          thread(done ? CreateThread(NULL, 0, Watch, this, 0, NULL) : NULL)
    {
    }
    ~CWatchdog()
    {
        if (thread) {
            SetEvent(done);
            if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0)
                fprintf(stderr, "gave up after 10 s waiting for the watchdog's thread to end\n");
            CloseHandle(thread);
        }
        if (done)
            CloseHandle(done);
    }
    bool IsWatching() const { return thread != NULL; }
    // A process of the test's that goes with it when the watchdog ends the
    // test, so that no program of a stuck test stays on its desktop.
    void AlsoEnd(HANDLE process) { other = process; }

private:
    CWatchdog(const CWatchdog&);
    CWatchdog& operator=(const CWatchdog&);

    static DWORD WINAPI Watch(void* parameter)
    {
        CWatchdog* self = static_cast<CWatchdog*>(parameter);
        if (WaitForSingleObject(self->done, self->limitMs) == WAIT_OBJECT_0)
            return 0;
        fprintf(stderr, "gave up after %lu s waiting for %s: the thread that waits is stuck\n",
                static_cast<unsigned long>(self->limitMs / 1000), *self->waitingFor);
        fflush(stderr);
        fflush(stdout);
        if (self->other)
            TerminateProcess(self->other, 98);
        TerminateProcess(GetCurrentProcess(), 98);  // its threads may hold what an orderly exit would need
        return 0;
    }

    DWORD limitMs;
    const char* const* waitingFor;
    HANDLE other = NULL;
    HANDLE done;
    HANDLE thread;
};
