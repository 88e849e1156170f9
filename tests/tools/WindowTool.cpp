// Small driver for scripts: waits for a top-level window by its caption and
// prints its frame, or asks it to close.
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
        fprintf(stderr, "usage: WindowTool wait CAPTION [SECONDS] | close CAPTION\n");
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
        RECT frame;
        GetWindowRect(window, &frame);
        printf("%ld %ld %ld %ld\n", frame.right - frame.left, frame.bottom - frame.top, frame.left, frame.top);
        return 0;
    }
    if (strcmp(argv[1], "close") == 0) {
        HWND window = FindWindowA(NULL, caption);
        return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    return 2;
}
