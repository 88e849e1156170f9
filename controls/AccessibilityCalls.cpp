#include "controls/AccessibilityCalls.h"

namespace {

// From the system folder only: a library of the same name beside the program
// or in the current folder must never be taken instead.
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

template <typename Function>
bool Find(HMODULE library, const char* name, Function& function)
{
    FARPROC address = library ? GetProcAddress(library, name) : NULL;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    return address != NULL;
}

bool LoadInto(AccessibilityCalls& calls)
{
    HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
    HMODULE oleaut32 = LoadSystemLibrary("oleaut32.dll");
    return Find(oleacc, "CreateStdAccessibleObject", calls.createStdAccessibleObject) &&
           Find(oleacc, "LresultFromObject", calls.lresultFromObject) &&
           Find(oleaut32, "SysAllocStringLen", calls.sysAllocStringLen) &&
           Find(oleaut32, "SysFreeString", calls.sysFreeString) &&
           Find(oleaut32, "VariantInit", calls.variantInit) && Find(oleaut32, "VariantClear", calls.variantClear);
}

}  // namespace

const AccessibilityCalls* LoadAccessibilityCalls()
{
    // Requests for accessible objects come on the controls' own thread.
    static AccessibilityCalls calls;
    static int state;  // 0 untried, 1 loaded, -1 missing; the libraries stay loaded for the process
    if (state == 0)
        state = LoadInto(calls) ? 1 : -1;
    return state > 0 ? &calls : NULL;
}
