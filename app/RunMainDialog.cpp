#include "app/RunMainDialog.h"

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "app/StartProfile.h"
#include "dialogs/DemoDialog.h"

using namespace trellwick;

int RunMainDialog(LPSTR, int showCommand, IPumpIdle* startWatcher)
{
    CMessagePump pump;
    // The main dialog relies on finding its thread's pump.
    if (!appState.AddPump(&pump))
        return 0;

    int code = 0;
    {
        CDemoDialog dialog;
        if (dialog.CreateModeless(0, 0)) {
            MarkStartStep(START_DIALOG_CREATED);
            ShowWindow(dialog.hwnd, showCommand);
            MarkStartStep(START_SHOW_WINDOW);
            if (startWatcher)
                pump.AddIdleTask(startWatcher);
            code = pump.Run();
        }
        // Reached even when creation failed, so the registry never keeps a pointer to this stack
        // object.
        appState.RemovePump();
    }
    return code;
}
