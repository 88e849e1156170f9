// The cost of a change of colours, in this process: both dialogs shown, the
// median time of a switch into or out of high contrast (the setting and the
// new colours, as Windows sends them to each top-level window, and the
// painting they cause) and of a new theme (WM_THEMECHANGED to every window),
// each against a plain full repaint of both dialogs with their children,
// measured in turn. High contrast comes from a stand-in for
// SystemParametersInfoA, which Wine cannot switch. Prints one line per
// figure as the benchmark driver does; "--short" runs few rounds and never
// fails on the budget. Exit codes as the driver's.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "bench/InProcessTiming.h"
#include "dialogs/DemoDialog.h"
#include "dialogs/LinksDialog.h"
#include "framework/ColourMode.h"
#include "harness/ImportHook.h"

using namespace trellwick;

namespace {

bool highContrastOn;
BOOL(WINAPI* realSystemParametersInfoA)(UINT, UINT, PVOID, UINT);

BOOL WINAPI StandInSystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni)
{
    if (action != SPI_GETHIGHCONTRAST)
        return realSystemParametersInfoA(action, param, value, winIni);
    static_cast<HIGHCONTRASTA*>(value)->dwFlags = HCF_AVAILABLE | (highContrastOn ? HCF_HIGHCONTRASTON : 0);
    return TRUE;
}

BOOL CALLBACK TellOfTheme(HWND window, LPARAM)
{
    SendMessageA(window, WM_THEMECHANGED, 0, 0);
    return TRUE;
}

enum Change { FULL_REPAINT, HIGH_CONTRAST_SWITCH, THEME_CHANGE, MODE_SWITCH };

// The user's app mode, as Windows keeps it.
void SetUserMode(DWORD light)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0, NULL, 0,
                        KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, "AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&light), sizeof light);
    RegCloseKey(key);
}

// The change and the painting it causes, as the user waits for both.
double TimeChange(const std::vector<HWND>& dialogs, Change change)
{
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    for (HWND dialog : dialogs) {
        if (change == FULL_REPAINT) {
            RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else if (change == HIGH_CONTRAST_SWITCH) {
            SendMessageA(dialog, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
            SendMessageA(dialog, WM_SYSCOLORCHANGE, 0, 0);
        } else if (change == MODE_SWITCH) {
            SendMessageW(dialog, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        } else {
            SendMessageA(dialog, WM_THEMECHANGED, 0, 0);
            EnumChildWindows(dialog, TellOfTheme, 0);
        }
    }
    for (HWND dialog : dialogs)
        UpdateWindow(dialog);
    Drain();
    QueryPerformanceCounter(&to);
    return Milliseconds(from, to);
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const bool shortMode = argc > 1 && strcmp(argv[1], "--short") == 0;
    const int rounds = shortMode ? 3 : 41;
    realSystemParametersInfoA = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(HookImport(
        "user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(StandInSystemParametersInfoA)));
    appState.Init(GetModuleHandleA(NULL));
    CDemoDialog dialog;
    CLinksDialog links;
    if (!realSystemParametersInfoA || !dialog.CreateModeless(NULL, 0) || !links.CreateModeless(dialog.hwnd, 0)) {
        printf("%-40s %14s   %s\n", "colours.switch", "-", "the stand-in or the dialogs could not be made");
        return 2;
    }
    ShowWindow(dialog.hwnd, SW_SHOWNORMAL);
    ShowWindow(links.hwnd, SW_SHOWNORMAL);
    Drain();
    const std::vector<HWND> dialogs = {dialog.hwnd, links.hwnd};

    std::vector<double> repaint, switched, themed, mode;
    for (int round = 0; round < rounds; ++round) {
        repaint.push_back(TimeChange(dialogs, FULL_REPAINT));
        highContrastOn = !highContrastOn;
        switched.push_back(TimeChange(dialogs, HIGH_CONTRAST_SWITCH));
        themed.push_back(TimeChange(dialogs, THEME_CHANGE));
    }
    // Light to dark and back, out of high contrast, as the user's app mode.
    SetColourMode(COLOUR_MODE_USER);
    highContrastOn = false;
    TimeChange(dialogs, HIGH_CONTRAST_SWITCH);
    for (int round = 0; round < rounds; ++round) {
        SetUserMode(round % 2);
        mode.push_back(TimeChange(dialogs, MODE_SWITCH));
    }
    SetUserMode(1);
    SetColourMode(COLOUR_MODE_LIGHT);
    const double plain = Median(repaint);
    int failed = 0;
    const struct {
        const char* name;
        double median;
    } figures[] = {{"colours.high contrast switch/repaint", Median(switched)},
                   {"colours.theme change/repaint", Median(themed)},
                   {"colours.dark mode switch/repaint", Median(mode)}};
    for (const auto& figure : figures) {
        const double ratio = figure.median / plain;
        char text[32];
        snprintf(text, sizeof text, "%.2f/%.2f ms", figure.median, plain);
        printf("%-40s %14s   (for the record)\n", figure.name, text);
        snprintf(text, sizeof text, "%.3fx", ratio);
        const bool holds = ratio <= 1.5;
        printf("%-40s %14s   budget %-14s %s\n", (std::string(figure.name) + " ratio").c_str(), text, "<= 1.5x",
               holds ? "holds" : "FAILS");
        failed += holds ? 0 : 1;
    }
    DestroyWindow(links.hwnd);
    DestroyWindow(dialog.hwnd);
    Drain();
    appState.Term();
    return !shortMode && failed ? 1 : 0;
}
