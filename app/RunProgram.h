#pragma once
#include <windows.h>

#include "app/StartClock.h"

// The program after its first lines, which its main keeps (no library from
// beside it, then its start clock): the common controls, the dynamic-code
// policy when the settings ask for it, the process state and the main
// dialog; the exit code. The clock joins the pump when it is asked for.
int RunProgram(HINSTANCE instance, LPSTR commandLine, int showCommand, CStartClock& clock);
