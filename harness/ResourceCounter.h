#pragma once
#include <windows.h>

#include <stddef.h>

// Counts what this process's own code creates and releases, for leak checks
// that must not rest on GetGuiResources (which Wine answers with 0). The
// counter patches the import table of the program module, so it sees every
// call that the program's code (and the libraries linked into it) makes to
// gdi32, user32 and comctl32, and none that the system DLLs make themselves.
struct ResourceCounts {
    long gdiObjects;  // fonts, bitmaps, brushes, pens, memory DCs, icons and cursors
    long imageLists;
    long screenDCs;   // borrowed with GetDC or GetWindowDC and not yet released
};

// Patches once; false when the import table cannot be changed. Install it
// in the fixture's SetUp, before the test body runs: with optimisation the
// compiler may read an import's address once, early in a function, and a
// call made later in that same function after the install then goes to the
// unpatched function and is not counted.
bool InstallResourceCounter();
// Live objects created through the patched calls since the install.
ResourceCounts LiveResources();
// The process's windows: top-level, message-only and every descendant.
int CountProcessWindows();
// Busy bytes summed over every heap of the process.
size_t HeapBusyBytes();
