#include "framework/SystemLibrary.h"

HMODULE LoadSystemLibrary(const char* name)
{
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + lstrlenA(name) >= MAX_PATH)
        return NULL;
    path[length] = '\\';
    lstrcpyA(path + length + 1, name);
    return LoadLibraryA(path);
}

HINSTANCE ShellExecuteOnDemand(HWND window, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand)
{
    typedef HINSTANCE(WINAPI * ShellExecuteCall)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    HMODULE shell = LoadSystemLibrary("shell32.dll");
    ShellExecuteCall call =
        reinterpret_cast<ShellExecuteCall>(reinterpret_cast<void*>(shell ? GetProcAddress(shell, "ShellExecuteA") : NULL));
    // What ShellExecuteA itself answers when it finds nothing to run.
    if (!call)
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_NOASSOC));
    return call(window, verb, file, parameters, directory, showCommand);
}
