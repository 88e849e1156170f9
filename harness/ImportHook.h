#pragma once
#include <windows.h>

#include <stddef.h>

// One import of this program to point elsewhere: dll!name gets replacement,
// and *original what the import held (left as it is when the program does
// not import the function).
struct ImportPatch {
    const char* dll;
    const char* name;
    void* replacement;
    void** original;
};

// Points each import that a patch names at its replacement. Code linked into
// the program calls the replacement from then on; the system DLLs do not.
// False when the program has no import table or one cannot be changed.
bool PatchImports(ImportPatch* patches, size_t count);

// The same for one import: what the import held, or null when the program
// does not import it.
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
