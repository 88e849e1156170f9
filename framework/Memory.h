#pragma once
/// \file
/// The kit's heap: every block it allocates goes through these functions.
#include <stddef.h>

namespace trellwick {

/// Allocates (block null) or resizes a block of the kit's heap; null on
/// failure, the old block then unchanged. Every heap block of the framework
/// goes through it, so that the kit's tests can make an allocation fail.
void* MemRealloc(void* block, size_t bytes);
/// Frees a block of MemRealloc; block may be null.
void MemFree(void* block);

}  // namespace trellwick
