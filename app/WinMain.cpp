#include <windows.h>

#include "app/RunProgram.h"
#include "app/StartClock.h"
#include "framework/ProcessPolicy.h"

using namespace trellwick;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // First of all: from here on no library comes from beside the program or
    // the current folder.
    LoadLibrariesFromSystemFolderOnly();
    CStartClock clock(commandLine);
    return RunProgram(instance, commandLine, showCommand, clock);
}
