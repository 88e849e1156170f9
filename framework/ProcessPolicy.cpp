#include "framework/ProcessPolicy.h"

namespace trellwick {

namespace {

// Named here: older headers lack them, and the calls are looked up anyway.
const DWORD searchSystem32 = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
const int dynamicCodePolicy = 2;     // ProcessDynamicCodePolicy
const DWORD prohibitDynamicCode = 1; // PROCESS_MITIGATION_DYNAMIC_CODE_POLICY.ProhibitDynamicCode

FARPROC KernelCall(const char* name)
{
    // kernel32 is loaded in every process; nothing is loaded here.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? GetProcAddress(kernel, name) : 0;
}

}  // namespace

bool LoadLibrariesFromSystemFolderOnly()
{
    typedef BOOL(WINAPI * Call)(DWORD);
    Call call = reinterpret_cast<Call>(reinterpret_cast<void*>(KernelCall("SetDefaultDllDirectories")));
    return call && call(searchSystem32);
}

bool ProhibitDynamicCode()
{
    typedef BOOL(WINAPI * Call)(int, PVOID, SIZE_T);
    Call call = reinterpret_cast<Call>(reinterpret_cast<void*>(KernelCall("SetProcessMitigationPolicy")));
    DWORD flags = prohibitDynamicCode;
    return call && call(dynamicCodePolicy, &flags, sizeof flags);
}

}  // namespace trellwick
