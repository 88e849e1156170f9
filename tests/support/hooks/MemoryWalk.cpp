/*
 * Finds memory that can be written and executed at once, and tells whether an address of this
 * process lies in code that cannot be written. Both look at committed memory alone.
 */
#include "tests/support/hooks/MemoryWalk.h"

#include <stdio.h>

namespace {

const char* RegionKind(DWORD type)
{
    return type == MEM_IMAGE ? "image" : type == MEM_MAPPED ? "mapped" : "private";
}

}  // namespace

bool WritableAndExecutable(DWORD protection)
{
    protection &= 0xFF;  // without PAGE_GUARD, PAGE_NOCACHE and the like
    return protection == PAGE_EXECUTE_READWRITE || protection == PAGE_EXECUTE_WRITECOPY;
}

int WritableCodeRegions(HANDLE process, std::string* where)
{
    int found = 0;
    MEMORY_BASIC_INFORMATION region;
    const char* at = 0;
    while (VirtualQueryEx(process, at, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && WritableAndExecutable(region.Protect)) {
            ++found;
            // Lines are appended; text already in the string stays.
            if (where) {
                char line[96];
                snprintf(line, sizeof line, "%p, %lu KB, %s; ", region.BaseAddress,
                         static_cast<unsigned long>(region.RegionSize / 1024), RegionKind(region.Type));
                *where += line;
            }
        }
        // A region at 0x10000 of 0x3000 bytes leads to 0x13000. An end that wraps past the top of
        // the address space is not above at, and ends the walk.
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return found;
}

bool InExecuteReadPage(const void* address)
{
    MEMORY_BASIC_INFORMATION region;
    if (!address || VirtualQuery(address, &region, sizeof region) != sizeof region || region.State != MEM_COMMIT)
        return false;
    // PAGE_EXECUTE_READ with PAGE_GUARD is 0x120; the mask leaves 0x20, which still matches.
    const DWORD protection = region.Protect & 0xFF;
    return protection == PAGE_EXECUTE || protection == PAGE_EXECUTE_READ;
}

