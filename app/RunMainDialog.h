#pragma once
#include <windows.h>

namespace trellwick {
class IPumpIdle;
}

// Runs the main thread's user interface; the exit code of its pump, or 0 when
// the main dialog could not be created. A start watcher, when given, joins the
// pump's idle tasks after the main dialog, so that its first tick ends the
// dialog's first idle pass.
int RunMainDialog(LPSTR commandLine, int showCommand, trellwick::IPumpIdle* startWatcher = 0);
