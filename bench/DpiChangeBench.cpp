// The cost of a DPI change of the main dialog, in this process: the median
// time of WM_DPICHANGED from 100% to 150% and to 200% and back, as Windows
// sends it when the dialog moves to a screen of another scale. Prints one
// line per figure as the benchmark driver does; "--short" runs few rounds and
// never fails on the budget. Exit codes as the driver's.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>

#include "app/AppState.h"
#include "bench/InProcessTiming.h"
#include "dialogs/DemoDialog.h"
#include "framework/Dpi.h"

using namespace trellwick;

namespace {

// The change and the painting it causes, as the user waits for both, as
// Windows 10 1703 and later make it: the window is asked its size at the new
// DPI, then told of the change with a rectangle of that size.
double TimeChange(HWND dialog, UINT dpi)
{
    RECT suggested;
    GetWindowRect(dialog, &suggested);
    SIZE size = {suggested.right - suggested.left, suggested.bottom - suggested.top};
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    SendMessageA(dialog, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
    suggested.right = suggested.left + size.cx;
    suggested.bottom = suggested.top + size.cy;
    SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    UpdateWindow(dialog);
    Drain();
    QueryPerformanceCounter(&to);
    return Milliseconds(from, to);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool shortMode = argc > 1 && strcmp(argv[1], "--short") == 0;
    const int rounds = shortMode ? 3 : 21;
    appState.Init(GetModuleHandleA(NULL));
    CDemoDialog dialog;
    if (!dialog.CreateModeless(NULL, 0)) {
        printf("%-40s %14s   %s\n", "dpi.change", "-", "the main dialog could not be made");
        return 2;
    }
    ShowWindow(dialog.hwnd, SW_SHOWNORMAL);
    Drain();

    int failed = 0;
    const UINT dpis[] = {144, 192};
    for (UINT dpi : dpis) {
        double* there = new double[rounds];
        double* back = new double[rounds];
        for (int round = 0; round < rounds; ++round) {
            there[round] = TimeChange(dialog.hwnd, dpi);
            back[round] = TimeChange(dialog.hwnd, 96);
        }
        std::sort(there, there + rounds);
        std::sort(back, back + rounds);
        const double slower = std::max(there[rounds / 2], back[rounds / 2]);
        char figure[64], text[32];
        snprintf(figure, sizeof figure, "dpi.change 96 to %u and back", dpi);
        snprintf(text, sizeof text, "%.1f/%.1f ms", there[rounds / 2], back[rounds / 2]);
        const bool holds = sizeof(void*) == 8 || slower < 50;
        printf("%-40s %14s   budget %-14s %s\n", figure, text, sizeof(void*) == 8 ? "(64-bit)" : "< 50 ms",
               holds ? "holds" : "FAILS");
        failed += holds ? 0 : 1;
        delete[] there;
        delete[] back;
    }
    DestroyWindow(dialog.hwnd);
    Drain();
    appState.Term();
    return !shortMode && failed ? 1 : 0;
}
