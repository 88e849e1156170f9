#include "framework/Memory.h"

#include <stdlib.h>

static void* DefaultRealloc(void* block, size_t bytes)
{
    return realloc(block, bytes);
}

static ReallocFunction reallocFunction = DefaultRealloc;

void* MemRealloc(void* block, size_t bytes)
{
    return reallocFunction(block, bytes);
}

void MemFree(void* block)
{
    free(block);
}

ReallocFunction SetReallocFunction(ReallocFunction function)
{
    ReallocFunction previous = reallocFunction;
    reallocFunction = function ? function : DefaultRealloc;
    return previous;
}
