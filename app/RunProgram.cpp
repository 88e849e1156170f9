#include "app/RunProgram.h"

#include <commctrl.h>

#include "app/AppState.h"
#include "app/RunMainDialog.h"
#include "dialogs/ProgramSettings.h"
#include "framework/ColourMode.h"
#include "framework/ProcThunk.h"
#include "framework/ProcessPolicy.h"
#include "framework/SystemLibrary.h"

using namespace trellwick;

int RunProgram(HINSTANCE instance, LPSTR commandLine, int showCommand, CStartClock& clock)
{
    // COM waits for the first link opened or screen reader served.
    DefWindowProcA(NULL, WM_NULL, 0, 0);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);

    // The dynamic-code policy only when the settings ask for it: it refuses
    // executable memory to every module of the process, and screen readers'
    // helpers, input methods and shell extensions need it. The first page of
    // thunk stubs, which the main dialog needs anyway, is made before it; it
    // stays for the program's life, and the program never binds more
    // objects at once than it holds.
    CProcThunk firstStubs;
    if (AsksForDynamicCodePolicy())
        ProhibitDynamicCode();

    // Light, dark, or the user's app mode, before the first window is made.
    SetColourMode(ColourModeSetting());
    int result = 0;
    // Without the pump registry no dialog can find its pump: end as a failed start.
    if (SUCCEEDED(appState.Init(instance)))
        result = RunMainDialog(commandLine, showCommand, clock.IsAsked() ? &clock : 0);

    appState.Term();
    UninitializeComOnDemand();
    return result;
}
