#pragma once
/// \file
/// The kit's heap: every block it allocates goes through these functions.
#include <stddef.h>

namespace trellwick {

/// Every heap block of the framework is reallocated and freed through one
/// function, so that a test can make an allocation fail and check that the
/// caller keeps its data unchanged, or see where blocks move and go.
/// Given 0 bytes, the function frees the block and returns null.
typedef void* (*ReallocFunction)(void* block, size_t bytes);

/// Allocates (block null) or resizes a block through the current function;
/// null on failure, the old block then unchanged.
void* MemRealloc(void* block, size_t bytes);
/// Frees a block of MemRealloc; block may be null.
void MemFree(void* block);

/// Replaces the allocator; returns the previous one. Pass null for the default.
ReallocFunction SetReallocFunction(ReallocFunction function);

/// The pages of the thunks' stubs come from the system through a function of
/// the same form: called with a null block to allocate whole pages, committed,
/// read-write, page-aligned and zero-filled; with 0 bytes to free them. Pages
/// are never resized. Null on failure.
void* MemAllocPages(size_t bytes);
/// Frees pages of MemAllocPages, whatever their protection is by then; pages may be null.
void MemFreePages(void* pages);

/// Replaces the page allocator; returns the previous one. Pass null for the default.
ReallocFunction SetPageFunction(ReallocFunction function);

}  // namespace trellwick
