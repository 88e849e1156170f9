#pragma once
#include <windows.h>

#include "tests/support/hooks/MemoryWalk.h"

// Watches this program's own calls that make memory (VirtualAlloc, VirtualProtect,
// HeapCreate, file mappings, each through the import hook) for the life of
// the object: a request for writable executable memory fails the test where
// it is made, and is refused. Installed for the whole run of every test
// program that has the framework's state (support/fixtures/AppStateEnvironment.cpp).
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
