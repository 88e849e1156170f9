#pragma once
/// \file
/// Libraries loaded when they are first needed, instead of at start.
#include <windows.h>

/// A library of the system folder, loaded when it is not already; null when it
/// cannot be. A library of the same name beside the program or in the current
/// folder is never taken instead. It stays loaded for the process.
HMODULE LoadSystemLibrary(const char* name);

/// ShellExecuteA, with the shell loaded from the system folder at its first
/// use: a program needs the shell only when it opens something.
HINSTANCE ShellExecuteOnDemand(HWND window, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand);
