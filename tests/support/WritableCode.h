#pragma once
#include <windows.h>

#include <string>

// Committed regions of a process that are writable and executable at once
// (PAGE_EXECUTE_READWRITE or PAGE_EXECUTE_WRITECOPY), by a walk over its
// whole address space with VirtualQueryEx; where holds each one's address,
// size and kind.
int WritableCodeRegions(HANDLE process, std::string* where = 0);

// Whether address lies in a committed page that is executable and not writable.
bool InExecuteReadPage(const void* address);

// Watches this program's own calls that make memory (VirtualAlloc, VirtualProtect,
// HeapCreate, file mappings, each through the import hook) for the life of
// the object: a request for writable executable memory fails the test where
// it is made, and is refused. Installed for the whole run of every test
// program that has the framework's state (support/AppStateEnvironment.cpp).
class CWritableCodeWatch {
public:
    CWritableCodeWatch();
    ~CWritableCodeWatch();

    // Whether every call named above that the program imports is watched.
    bool IsWatching() const { return watching; }
    // Requests refused so far, in this process.
    static int Refused();

private:
    CWritableCodeWatch(const CWritableCodeWatch&);
    CWritableCodeWatch& operator=(const CWritableCodeWatch&);

    bool watching;
};
