#include "tests/support/standins/HighContrastStandIn.h"

#include "framework/SystemColours.h"
#include "harness/ImportHook.h"

namespace {

bool highContrastOn;
bool failTheCall;
int questions;
BOOL(WINAPI* realSystemParametersInfoA)(UINT, UINT, PVOID, UINT) = SystemParametersInfoA;
bool hooked;

BOOL WINAPI StandInSystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni)
{
    if (action != SPI_GETHIGHCONTRAST)
        return realSystemParametersInfoA(action, param, value, winIni);
    ++questions;
    if (failTheCall) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HIGHCONTRASTA* setting = static_cast<HIGHCONTRASTA*>(value);
    setting->dwFlags = HCF_AVAILABLE | (highContrastOn ? HCF_HIGHCONTRASTON : 0);
    setting->lpszDefaultScheme = NULL;
    return TRUE;
}

}  // namespace

CHighContrastStandIn::CHighContrastStandIn(bool on)
{
    Set(on);
    questions = 0;
    void* original =
        HookImport("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(StandInSystemParametersInfoA));
    hooked = original != NULL;
    if (hooked)
        realSystemParametersInfoA = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(original);
    trellwick::ForgetHighContrast();
}

CHighContrastStandIn::~CHighContrastStandIn()
{
    if (hooked)
        HookImport("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(realSystemParametersInfoA));
    hooked = false;
    Set(false);
    trellwick::ForgetHighContrast();
}

bool CHighContrastStandIn::IsReady() const
{
    return hooked;
}

void CHighContrastStandIn::Set(bool on, bool failing)
{
    highContrastOn = on;
    failTheCall = failing;
}

int CHighContrastStandIn::TakeQuestions()
{
    const int asked = questions;
    questions = 0;
    return asked;
}

void CHighContrastStandIn::Switch(bool on, const std::vector<HWND>& topLevel)
{
    Set(on);
    for (HWND window : topLevel) {
        SendMessageA(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    }
}
