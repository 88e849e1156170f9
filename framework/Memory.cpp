#include "framework/Memory.h"

#include <stdlib.h>
#include <windows.h>

#include "framework/MemoryHooks.h"

namespace trellwick {

namespace {

void* DefaultRealloc(void* block, size_t bytes)
{
    // realloc of 0 bytes may hand back a block; here it always frees.
    if (bytes == 0) {
        free(block);
        return 0;
    }
    return realloc(block, bytes);
}

ReallocFunction reallocFunction = DefaultRealloc;

void* DefaultPages(void* pages, size_t bytes)
{
    if (bytes == 0) {
        // MEM_RELEASE needs size 0 and the base address VirtualAlloc returned.
        if (pages)
            VirtualFree(pages, 0, MEM_RELEASE);
        return 0;
    }
    // Rounds up to whole pages: 5000 bytes take 8192 with 4096-byte pages.
    return VirtualAlloc(0, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

ReallocFunction pageFunction = DefaultPages;

}  // namespace

void* MemRealloc(void* block, size_t bytes)
{
    if (bytes == 0)
        return 0;  // to the function 0 bytes means a free: refused, and the block stays
    return reallocFunction(block, bytes);
}

void MemFree(void* block)
{
    if (block)
        reallocFunction(block, 0);
}

ReallocFunction SetReallocFunction(ReallocFunction function)
{
    ReallocFunction previous = reallocFunction;
    // Live blocks are later resized and freed through the new function, so it must accept its
    // predecessor's blocks.
    reallocFunction = function ? function : DefaultRealloc;
    return previous;
}

void* MemAllocPages(size_t bytes)
{
    if (bytes == 0)
        return 0;
    return pageFunction(0, bytes);
}

void MemFreePages(void* pages)
{
    if (pages)
        pageFunction(pages, 0);
}

ReallocFunction SetPageFunction(ReallocFunction function)
{
    ReallocFunction previous = pageFunction;
    pageFunction = function ? function : DefaultPages;
    return previous;
}

}  // namespace trellwick
