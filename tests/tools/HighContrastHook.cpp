// Put into a program by WindowTool's highcontrast command through a
// WH_CALLWNDPROC hook: the program's SystemParametersInfoA then reports high
// contrast on, as Windows would where Wine cannot (SPI_SETHIGHCONTRAST fails
// under Wine 8). Stays loaded for the life of the process it patched.
#include <windows.h>

#include "harness/ImportHook.h"

namespace {

BOOL(WINAPI* realSystemParametersInfoA)(UINT, UINT, PVOID, UINT);

BOOL WINAPI HighContrastOn(UINT action, UINT param, PVOID value, UINT winIni)
{
    if (action != SPI_GETHIGHCONTRAST)
        return realSystemParametersInfoA(action, param, value, winIni);
    HIGHCONTRASTA* setting = static_cast<HIGHCONTRASTA*>(value);
    setting->dwFlags = HCF_AVAILABLE | HCF_HIGHCONTRASTON;
    setting->lpszDefaultScheme = NULL;
    return TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK PassHighContrast(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(NULL, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    char program[MAX_PATH] = "";
    GetModuleFileNameA(NULL, program, MAX_PATH);
    const int length = lstrlenA(program);
    // The tool that sets the hook loads it too, and patches nothing of its own.
    if (length >= 14 && lstrcmpiA(program + length - 14, "WindowTool.exe") == 0)
        return TRUE;
    HMODULE pinned = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(self), &pinned);
    realSystemParametersInfoA = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(
        HookImport("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(HighContrastOn)));
    return TRUE;
}
