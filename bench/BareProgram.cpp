// The yardstick of the start-up and memory figures: the main dialog's
// template shown by a plain dialog procedure, with nothing of the framework.
// It takes the same benchmark switch as the program, and its loop runs idle
// passes as the program's pump does, so that both clocks stop alike.
#include <windows.h>
#include <commctrl.h>

#include "app/StartProfile.h"
#include "res/resource.h"
#ifdef TRELLWICK_BENCH
#include "bench/BenchProbe.h"
#else
#include "app/StartClock.h"
#endif

using namespace trellwick;

namespace {

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        MarkStartStep(START_TEMPLATE_MADE);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        DestroyWindow(dialog);
        PostQuitMessage(LOWORD(wParam) == IDOK ? 1 : 2);
        return TRUE;
    }
    return FALSE;
}

// The system's own timer message, not in the SDK's headers: the caret's blink
// (and the scroll bars' repeat) arrives as a stream of it while the program
// sits idle.
const UINT WM_SYSTIMER = 0x0118;

bool IsStreamMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_PAINT || message == WM_SYSTIMER;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
#ifdef TRELLWICK_BENCH
    CBenchProbe clock(commandLine);
#else
    CStartClock clock(commandLine);
#endif
    // The template's tree and list views need the common controls.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    MarkStartStep(START_COMMON_CONTROLS);
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_DEMO), NULL, BareDialogProc, 0);
    if (!dialog)
        return 0;
    MarkStartStep(START_DIALOG_CREATED);
    ShowWindow(dialog, showCommand);
    MarkStartStep(START_SHOW_WINDOW);

    MSG msg;
    bool idleArmed = true;
    for (;;) {
        while (idleArmed && !PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            clock.OnIdleTick();
            idleArmed = false;
        }
        BOOL fetched = GetMessageA(&msg, NULL, 0, 0);
        if (fetched == -1)
            continue;
        if (fetched == 0)
            return static_cast<int>(msg.wParam);
        if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!IsStreamMessage(msg.message))
            idleArmed = true;
    }
}
