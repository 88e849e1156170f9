/*
 * Walks the import directory of the running exe in memory and swaps the function pointers that
 * match. Calls that other modules make, or that go through a pointer fetched with GetProcAddress,
 * are not redirected.
 */
#include "bench/ImportPatch.h"

int PatchImports(const void* original, const void* replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(NULL));
    IMAGE_DOS_HEADER* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    IMAGE_NT_HEADERS* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress)
        return 0;
    int changed = 0;
    IMAGE_IMPORT_DESCRIPTOR* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    for (; module->Name; ++module) {
        IMAGE_THUNK_DATA* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; entry->u1.Function; ++entry) {
            if (reinterpret_cast<const void*>(entry->u1.Function) != original)
                continue;
            DWORD oldProtect;
            // The page may be mapped read-only, so it is made writable for this one entry and then
            // put back. An entry whose page cannot be changed is skipped and not counted.
            if (!VirtualProtect(&entry->u1.Function, sizeof(entry->u1.Function), PAGE_READWRITE, &oldProtect))
                continue;
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&entry->u1.Function, sizeof(entry->u1.Function), oldProtect, &oldProtect);
            ++changed;
        }
    }
    return changed;
}
