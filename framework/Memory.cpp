#include "framework/Memory.h"

#include <stdlib.h>

static void* DefaultRealloc(void* block, size_t bytes)
{
    // realloc of 0 bytes may hand back a block; here it always frees.
    if (bytes == 0) {
        free(block);
        return 0;
    }
    return realloc(block, bytes);
}

static ReallocFunction reallocFunction = DefaultRealloc;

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
