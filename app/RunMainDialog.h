#pragma once
#include <windows.h>

// Runs the main thread's user interface; the exit code of its pump, or 0 when
// the main dialog could not be created.
int RunMainDialog(LPSTR commandLine, int showCommand);
