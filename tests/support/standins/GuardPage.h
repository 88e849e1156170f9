#pragma once
#include <windows.h>

#include <stdio.h>
#include <string.h>

// Memory whose last usable byte lies right before an inaccessible page, so
// that reading or writing one byte past what was placed there faults at once.
class CGuardedRegion {
public:
    explicit CGuardedRegion(size_t room = 4096)
    {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        const size_t page = system.dwPageSize;
        size = (room + page - 1) / page * page;
        base = static_cast<char*>(VirtualAlloc(NULL, size + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (base)
            VirtualProtect(base + size, page, PAGE_NOACCESS, &old);
    }
    ~CGuardedRegion() { VirtualFree(base, 0, MEM_RELEASE); }

    size_t Room() const { return size; }
    char* End() const { return base + size; }
    bool Holds(const void* address) const
    {
        return static_cast<const char*>(address) >= base && static_cast<const char*>(address) < base + size;
    }
    // Copies bytes so that they end at the guard; null when they do not fit.
    char* Place(const void* bytes, size_t count)
    {
        if (!base || count > size)
            return 0;
        char* start = End() - count;
        memcpy(start, bytes, count);
        return start;
    }
    // A text with its NUL as the last byte before the guard.
    char* PlaceText(const char* text) { return Place(text, strlen(text) + 1); }

private:
    CGuardedRegion(const CGuardedRegion&);
    CGuardedRegion& operator=(const CGuardedRegion&);

    char* base;
    size_t size;
};

// Names the case that faulted, then ends the test program at once instead of
// waiting for a debugger to take the crash.
class CFaultReport {
public:
    static void Install()
    {
        caseText[0] = 0;
        SetUnhandledExceptionFilter(Report);
    }
    static void Name(const char* format, unsigned long long seed, int index)
    {
        snprintf(caseText, sizeof(caseText), format, seed, index);
    }

private:
    static LONG WINAPI Report(EXCEPTION_POINTERS* pointers)
    {
        fprintf(stderr, "fault 0x%08lX at %p in %s\n", pointers->ExceptionRecord->ExceptionCode,
                pointers->ExceptionRecord->ExceptionAddress, caseText);
        fflush(stderr);
        ExitProcess(3);
    }
    static char caseText[160];
};

inline char CFaultReport::caseText[160];
