#pragma once
// What only the kit itself and its tests call, kept out of the installed
// headers: the functions behind the kit's heap, the thunks' pages and their
// slots, which a test replaces to make an allocation fail or to see where
// blocks move and go, and the encoding of the thunks' stubs.
#include <windows.h>

#include "framework/Memory.h"

namespace trellwick {

// Every heap block of the framework is reallocated and freed through one
// function of this form. Given 0 bytes, the function frees the block and
// returns null.
typedef void* (*ReallocFunction)(void* block, size_t bytes);

// Replaces the allocator; returns the previous one. Pass null for the default.
ReallocFunction SetReallocFunction(ReallocFunction function);

// The pages of the thunks' stubs come from the system through a function of
// the same form: called with a null block to allocate whole pages, committed,
// read-write, page-aligned and zero-filled; with 0 bytes to free them. Pages
// are never resized. Null on failure.
void* MemAllocPages(size_t bytes);
// Frees pages of MemAllocPages, whatever their protection is by then; pages may be null.
void MemFreePages(void* pages);

// Replaces the page allocator; returns the previous one. Pass null for the default.
ReallocFunction SetPageFunction(ReallocFunction function);

// The thunks' slots are taken and given back through a function of the
// ReallocFunction form: called with a null block to take one (bytes is the
// slot's size), with 0 bytes to give it back. A replacement fails a call or
// passes it on to the function it replaced; it never makes slots of its own.
// Returns the previous function; pass null for the pool's own.
ReallocFunction SetThunkSlotFunction(ReallocFunction function);

// Frees the one page of stubs (with its page of slots) that the pool keeps
// when none of its slots is in use, so that binding one window at a time
// makes no pages each time. For a count of what is still had; the process's
// end frees it anyway.
void ReleaseSpareThunkPages();

// The 32-bit stub of 16 bytes: mov eax, [objectField]; mov [esp+4], eax; jmp [procedureField].
void EncodeX86Stub(unsigned char bytes[16], DWORD objectField, DWORD procedureField);
// The 64-bit stub of 16 bytes, at stubAddress: mov rcx, [rip+objectField];
// jmp [rip+procedureField]. The window handle arrives in rcx; the other
// arguments stay where they are.
void EncodeX64Stub(unsigned char bytes[16], unsigned long long stubAddress, unsigned long long objectField,
                   unsigned long long procedureField);

}  // namespace trellwick
