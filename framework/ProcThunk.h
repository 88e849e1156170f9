#pragma once
/// \file
/// The per-object thunk that binds a window object to its window.
#include <windows.h>

/// A few processor instructions, in executable memory owned by one window object,
/// that the platform calls as the window (or dialog) procedure: they put the
/// object's address where the window handle was and jump to a procedure shared
/// by all objects of one kind. Until a dialog's first message the same block
/// holds the dialog's creation hand-off record. The block is allocated by the
/// constructor and freed by the destructor; when it cannot be had, Code() is
/// null and binding the object fails.
class CProcThunk {
public:
    /// Bytes of code on each processor.
    enum { x86CodeSize = 13, x64CodeSize = 22 };

    CProcThunk();
    ~CProcThunk();

    /// Writes the code for this processor and flushes the instruction cache;
    /// does nothing without a block.
    void Write(const void* procedure, const void* object);

    /// The 32-bit encoding, apart from the write: mov dword ptr [esp+4], object;
    /// jmp procedure (relative to the end of the 13 bytes at thunkAddress).
    static void EncodeX86(unsigned char bytes[x86CodeSize], DWORD thunkAddress, DWORD procedure, DWORD object);
    /// The 64-bit encoding: mov rcx, object; mov rax, procedure; jmp rax. The
    /// window handle arrives in rcx; the other arguments stay where they are.
    static void EncodeX64(unsigned char bytes[x64CodeSize], unsigned long long procedure, unsigned long long object);

    /// The code's address, null when no executable memory was had.
    void* Code() const { return block; }
    /// Whether the constructor got its block.
    bool IsAllocated() const { return block != 0; }

private:
    CProcThunk(const CProcThunk&);
    CProcThunk& operator=(const CProcThunk&);

    unsigned char* block;
};
