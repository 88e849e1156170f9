#include "framework/SystemLibrary.h"

#include <objbase.h>

namespace trellwick {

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

namespace {

DWORD comThread = 0;  // the thread whose COM InitializeComOnDemand initialised

}  // namespace

bool InitializeComOnDemand()
{
    const DWORD thread = GetCurrentThreadId();
    if (thread == comThread)
        return true;
    // Apartment-threaded without OLE 1.0's DDE, as ShellExecute asks of its
    // callers. S_FALSE: the thread had COM already, and this call still counts.
    if (FAILED(CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
        return false;
    if (!comThread)
        comThread = thread;
    return true;
}

void UninitializeComOnDemand()
{
    if (comThread != GetCurrentThreadId())
        return;
    comThread = 0;
    CoUninitialize();
}

HINSTANCE ShellExecuteOnDemand(HWND window, const char* verb, const char* file, const char* parameters,
                               const char* directory, int showCommand)
{
    typedef HINSTANCE(WINAPI * ShellExecuteCall)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    // The shell may hand the file to an extension, which needs COM.
    InitializeComOnDemand();
    HMODULE shell = LoadSystemLibrary("shell32.dll");
    ShellExecuteCall call =
        reinterpret_cast<ShellExecuteCall>(reinterpret_cast<void*>(shell ? GetProcAddress(shell, "ShellExecuteA") : NULL));
    // What ShellExecuteA itself answers when it finds nothing to run.
    if (!call)
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_NOASSOC));
    return call(window, verb, file, parameters, directory, showCommand);
}

}  // namespace trellwick
