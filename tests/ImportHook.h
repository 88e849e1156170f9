#pragma once
#include <windows.h>

// Points this program's import of dll!name at replacement and gives back what
// the import held, or null when the program does not import it. Code linked
// into the program calls the replacement from then on; the system DLLs do not.
void* HookImport(const char* dll, const char* name, void* replacement);

// Holds one import hooked for a scope and puts the original back at its end.
template <typename Function>
class CImportHook {
public:
    CImportHook(const char* dll, const char* name, Function replacement) : dll(dll), name(name)
    {
        original = reinterpret_cast<Function>(HookImport(dll, name, reinterpret_cast<void*>(replacement)));
    }
    ~CImportHook()
    {
        if (original)
            HookImport(dll, name, reinterpret_cast<void*>(original));
    }

    bool IsHooked() const { return original != 0; }
    Function original;

private:
    CImportHook(const CImportHook&);
    CImportHook& operator=(const CImportHook&);

    const char* dll;
    const char* name;
};
