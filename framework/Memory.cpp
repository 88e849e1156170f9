#include "framework/Memory.h"

#include <stdlib.h>
#include <windows.h>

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

HANDLE executableHeap;

HANDLE ExecutableHeap()
{
    if (!executableHeap) {
        HANDLE heap = HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0);
        if (!heap)
            return 0;
        if (InterlockedCompareExchangePointer(&executableHeap, heap, 0) != 0)
            HeapDestroy(heap);  // another thread made one first
    }
    return executableHeap;
}

void* DefaultExecutableAlloc(void* block, size_t bytes)
{
    if (bytes == 0) {
        if (block)
            HeapFree(executableHeap, 0, block);
        return 0;
    }
    HANDLE heap = ExecutableHeap();
    return heap ? HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes) : 0;
}

ReallocFunction executableFunction = DefaultExecutableAlloc;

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
    reallocFunction = function ? function : DefaultRealloc;
    return previous;
}

void* MemAllocExecutable(size_t bytes)
{
    if (bytes == 0)
        return 0;
    return executableFunction(0, bytes);
}

void MemFreeExecutable(void* block)
{
    if (block)
        executableFunction(block, 0);
}

ReallocFunction SetExecutableAllocFunction(ReallocFunction function)
{
    ReallocFunction previous = executableFunction;
    executableFunction = function ? function : DefaultExecutableAlloc;
    return previous;
}
