#include "framework/SystemColours.h"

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
}

bool IsColourChange(UINT msg, WPARAM wParam)
{
    return msg == WM_SYSCOLORCHANGE || msg == WM_THEMECHANGED ||
           (msg == WM_SETTINGCHANGE && wParam == SPI_SETHIGHCONTRAST);
}

void ForwardColourChange(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForgetHighContrast();
    if (msg != WM_THEMECHANGED) {
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageA(child, msg, wParam, lParam);
    }
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace trellwick
