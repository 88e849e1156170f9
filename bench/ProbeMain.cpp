// The benchmark build of the program: its own main, which starts the same
// program with the probe in place of the start clock.
#include <windows.h>

#include "app/RunProgram.h"
#include "bench/BenchProbe.h"
#include "framework/ProcessPolicy.h"

using namespace trellwick;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    LoadLibrariesFromSystemFolderOnly();
    // Counts what the program creates from its first line on.
    CBenchProbe clock(commandLine);
    return RunProgram(instance, commandLine, showCommand, clock);
}
