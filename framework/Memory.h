#pragma once
#include <stddef.h>

// Every heap block of the framework is reallocated and freed through one
// function, so that a test can make an allocation fail and check that the
// caller keeps its data unchanged, or see where blocks move and go.
// Given 0 bytes, the function frees the block and returns null.
typedef void* (*ReallocFunction)(void* block, size_t bytes);

void* MemRealloc(void* block, size_t bytes);  // block may be null; null on failure
void MemFree(void* block);                    // block may be null

// Replaces the allocator; returns the previous one. Pass null for the default.
ReallocFunction SetReallocFunction(ReallocFunction function);
