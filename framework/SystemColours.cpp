#include "framework/SystemColours.h"

#include "framework/ColourMode.h"

namespace trellwick {

namespace {

// -1: not asked since the last change; else the answer.
int highContrast = -1;

}  // namespace

bool IsHighContrastOn()
{
    if (highContrast < 0) {
        HIGHCONTRASTA setting = {};
        setting.cbSize = sizeof(setting);
        highContrast = SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0) &&
                               (setting.dwFlags & HCF_HIGHCONTRASTON)
                           ? 1
                           : 0;
    }
    return highContrast != 0;
}

void ForgetHighContrast()
{
    highContrast = -1;
    ForgetUserColourMode();
}

bool IsColourChange(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED ||
           (msg == WM_SETTINGCHANGE && wParam == SPI_SETHIGHCONTRAST) || IsColourModeChange(msg, lParam);
}

void ForwardColourChange(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForgetHighContrast();
    // The app mode's section name in the children's own text, whatever this window got.
    const bool modeChange = IsColourModeChange(msg, lParam);
    if (msg != WM_THEMECHANGED) {
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (modeChange)
                SendMessageW(child, msg, wParam, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
            else
                SendMessageA(child, msg, wParam, lParam);
        }
    }
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace trellwick
