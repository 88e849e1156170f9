#pragma once
/// \file
/// Libraries loaded when they are first needed, instead of at start.
#include <windows.h>

namespace trellwick {

/// A library of the system folder, loaded when it is not already; null when it
/// cannot be. A library of the same name beside the program or in the current
/// folder is never taken instead. It stays loaded for the process.
HMODULE LoadSystemLibrary(const char* name);

/// COM for the calling thread, initialised at the first call that needs it
/// (opening a link, answering a screen reader) rather than at start,
/// apartment-threaded without OLE 1.0's DDE as the shell asks; only the
/// first thread that asks is recorded. True when COM is ready on the thread.
bool InitializeComOnDemand();

/// At the end of the thread that asked first, after its last window has gone:
/// uninitialises the COM that InitializeComOnDemand initialised, if it did.
void UninitializeComOnDemand();

/// ShellExecuteA, with COM initialised and the shell loaded from the system
/// folder at its first use: a program needs them only when it opens something.
HINSTANCE ShellExecuteOnDemand(HWND window, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand);

}  // namespace trellwick
