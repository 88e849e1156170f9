// Ferry Landings: pick the landings a ferry calls at. Done ends the program
// with exit code 10 plus the number of landings checked and ten for each
// star of the crossing's rating; Escape or the close
// box end it with 1, and a failed start with 0.
#include <windows.h>
#include <commctrl.h>

#include <trellwick/framework/ColourMode.h>
#include <trellwick/app/AppState.h>
#include <trellwick/app/MessagePump.h>
#include <trellwick/framework/SystemLibrary.h>

#include "LandingsDialog.h"

using namespace trellwick;

namespace {

int RunLandingsDialog(int showCommand)
{
    CMessagePump pump;
    // The dialog finds its thread's pump to filter its keyboard messages.
    if (!appState.AddPump(&pump))
        return 0;
    int code = 0;
    {
        CLandingsDialog dialog;
        if (dialog.CreateModeless(NULL, 0)) {
            ShowWindow(dialog.hwnd, showCommand);
            code = pump.Run();
        }
    }
    appState.RemovePump();
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // One line for the colour mode: the user's, light or dark.
    SetColourMode(COLOUR_MODE_USER);
    // The link label opens its address through the shell, which wants COM.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    int code = 0;
    if (SUCCEEDED(appState.Init(instance)))
        code = RunLandingsDialog(showCommand);
    appState.Term();
    UninitializeComOnDemand();
    return code;
}
