#pragma once
#include <stdlib.h>

#include "framework/Memory.h"
#include "framework/MemoryHooks.h"

// Makes the framework's allocations fail from the given one on (0 = the next),
// for the life of the object.
class CFailingAllocator {
public:
    explicit CFailingAllocator(int allowedBeforeFailure = 0)
    {
        remaining = allowedBeforeFailure;
        previous = trellwick::SetReallocFunction(Realloc);
    }
    ~CFailingAllocator() { trellwick::SetReallocFunction(previous); }

private:
    static void* Realloc(void* block, size_t bytes)
    {
        if (bytes == 0) {
            free(block);
            return 0;
        }
        if (remaining-- > 0)
            return realloc(block, bytes);
        return 0;
    }

    static int remaining;
    trellwick::ReallocFunction previous;
};

inline int CFailingAllocator::remaining = 0;
