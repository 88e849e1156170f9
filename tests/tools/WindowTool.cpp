// Small driver for scripts: waits for a top-level window by its caption and
// prints its frame, asks it to close or to run a command, switches its
// program into high contrast (HighContrastHook.dll), or holds a hidden
// window until ended.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static HWND FindVisible(const char* caption)
{
    HWND window = FindWindowA(NULL, caption);
    return window && IsWindowVisible(window) ? window : NULL;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: WindowTool wait CAPTION [SECONDS] | close CAPTION | command CAPTION ID | highcontrast CAPTION | hold CAPTION\n");
        return 2;
    }
    const char* caption = argv[2];
    if (strcmp(argv[1], "wait") == 0) {
        DWORD limit = GetTickCount() + 1000u * (argc > 3 ? atoi(argv[3]) : 30);
        HWND window;
        while (!(window = FindVisible(caption))) {
            if (static_cast<LONG>(GetTickCount() - limit) > 0)
                return 1;
            Sleep(100);
        }
        // Wait a little for it to be activated, so that a picture shows it as a user sees it.
        for (int tries = 0; tries < 50 && GetForegroundWindow() != window; ++tries)
            Sleep(100);
        RECT frame;
        GetWindowRect(window, &frame);
        printf("%ld %ld %ld %ld\n", frame.right - frame.left, frame.bottom - frame.top, frame.left, frame.top);
        return 0;
    }
    if (strcmp(argv[1], "close") == 0) {
        HWND window = FindWindowA(NULL, caption);
        return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (strcmp(argv[1], "command") == 0 && argc > 3) {
        HWND window = FindWindowA(NULL, caption);
        return window && PostMessageA(window, WM_COMMAND, MAKEWPARAM(atoi(argv[3]), BN_CLICKED), 0) ? 0 : 1;
    }
    if (strcmp(argv[1], "highcontrast") == 0) {
        HWND window = FindWindowA(NULL, caption);
        char path[MAX_PATH] = "";
        GetModuleFileNameA(NULL, path, MAX_PATH);
        char* slash = strrchr(path, '\\');
        if (!window || !slash)
            return 1;
        strcpy(slash + 1, "HighContrastHook.dll");
        HMODULE hook = LoadLibraryA(path);
        HOOKPROC proc = hook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, "PassHighContrast"))) : NULL;
        HHOOK installed = proc ? SetWindowsHookExA(WH_CALLWNDPROC, proc, hook, GetWindowThreadProcessId(window, NULL)) : NULL;
        if (!installed)
            return 1;
        // The first message loads the hook into the program; then what Windows
        // sends when the user switches high contrast on.
        SendMessageA(window, WM_NULL, 0, 0);
        SendMessageA(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
        UnhookWindowsHookEx(installed);
        return 0;
    }
    if (strcmp(argv[1], "hold") == 0) {
        // Wine's desktop lives while some program has a window: holding one keeps
        // it up between test programs instead of starting it anew for each.
        HWND window = CreateWindowExA(0, "STATIC", caption, WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
        if (!window)
            return 1;
        MSG msg;
        while (GetMessageA(&msg, NULL, 0, 0) > 0)
            DispatchMessageA(&msg);
        return 0;
    }
    return 2;
}
