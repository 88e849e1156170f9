// The benchmark driver: measures each figure as a ratio of two things run
// side by side in this one run, alternating, and prints one line per figure
// with its budget. "--short" runs small counts and never fails on a budget;
// without it a budget that does not hold makes the exit code 1. A figure that
// cannot be measured at all makes it 2 in either mode.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "app/AppState.h"
#include "bench/Figures.h"
#include "bench/Report.h"

using namespace trellwick;

int main(int argc, char** argv)
{
    bool shortMode = false;
    const char* onlyGroup = NULL;  // the figures of all groups, or of the one an argument names
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--short") == 0)
            shortMode = true;
        else
            onlyGroup = argv[i];
    }
    setvbuf(stdout, NULL, _IONBF, 0);
    appState.Init(GetModuleHandleA(NULL));
    if (!InstallRedrawCounter())
        Broken("layout.RedrawWindow", "cannot patch the import table");

    printf("%s mode\n", shortMode ? "short" : "full");
    // The pointer rests away from every window of the programs started here.
    SetCursorPos(0, 0);
    if (!onlyGroup || strcmp(onlyGroup, "dispatch") == 0) {
        MeasureControlDispatch(shortMode ? 3 : 21, shortMode ? 2000 : 100000);
        MeasureDialogDispatch(shortMode ? 3 : 21, shortMode ? 2000 : 100000);
    }
    if (!onlyGroup || strcmp(onlyGroup, "binding") == 0)
        MeasureBinding(shortMode ? 3 : 15, shortMode ? 100 : 1000);
    if (!onlyGroup || strcmp(onlyGroup, "layout") == 0) {
        MeasureLayoutCost(shortMode ? 3 : 7, shortMode ? 1000 : 3000);
        MeasureLayoutRestore(shortMode ? 50 : 1000);
    }
    if (!onlyGroup || strcmp(onlyGroup, "startup") == 0) {
        MeasureStartUp(shortMode ? 2 : 15);
        MeasureDarkStartUp(shortMode ? 2 : 15);
    }
    if (!onlyGroup || strcmp(onlyGroup, "idle") == 0)
        MeasureProbes(shortMode ? 2 : 10);

    appState.Term();
    if (BrokenFigures())
        return 2;
    return !shortMode && FailedBudgets() ? 1 : 0;
}
