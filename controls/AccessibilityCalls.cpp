#include "controls/AccessibilityCalls.h"

#include "framework/SystemLibrary.h"

namespace trellwick {

namespace {

template <typename Function>
bool Find(HMODULE library, const char* name, Function& function)
{
    // A null library is reported just like a missing function.
    FARPROC address = library ? GetProcAddress(library, name) : NULL;
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    return address != NULL;
}

bool LoadInto(AccessibilityCalls& calls)
{
    HMODULE oleacc = LoadSystemLibrary("oleacc.dll");
    HMODULE oleaut32 = LoadSystemLibrary("oleaut32.dll");
    // The chain stops at the first missing name and leaves the later pointers null, so a partly
    // filled table must not be handed out.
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
    static bool loaded;  // the libraries stay loaded for the process
    // A load that failed (out of memory, say) is tried again at the next request.
    if (!loaded)
        loaded = LoadInto(calls);
    return loaded ? &calls : NULL;
}

}  // namespace trellwick
