#include "framework/ProcThunk.h"

#include <string.h>

#include "app/AppState.h"

namespace {

#if defined(_M_IX86) || defined(__i386__)
const size_t codeSize = CProcThunk::x86CodeSize;
#elif defined(_M_X64) || defined(__x86_64__)
const size_t codeSize = 22;  // mov rcx, imm64; mov rax, imm64; jmp rax
#else
#error "No window procedure thunk for this processor"
#endif

// The block holds the hand-off record before it holds the code.
const size_t blockSize = codeSize > sizeof(CreateHandoff) ? codeSize : sizeof(CreateHandoff);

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

void PutLittleEndian32(unsigned char* bytes, DWORD value)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

}  // namespace

CProcThunk::CProcThunk() : block(0)
{
    HANDLE heap = ExecutableHeap();
    if (heap)
        block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, blockSize));
}

CProcThunk::~CProcThunk()
{
    if (block)
        HeapFree(executableHeap, 0, block);
}

void CProcThunk::EncodeX86(unsigned char bytes[x86CodeSize], DWORD thunkAddress, DWORD procedure, DWORD object)
{
    bytes[0] = 0xC7;
    bytes[1] = 0x44;
    bytes[2] = 0x24;
    bytes[3] = 0x04;
    PutLittleEndian32(bytes + 4, object);
    bytes[8] = 0xE9;
    PutLittleEndian32(bytes + 9, procedure - (thunkAddress + x86CodeSize));
}

void CProcThunk::Write(const void* procedure, const void* object)
{
    if (!block)
        return;
#if defined(_M_IX86) || defined(__i386__)
    EncodeX86(block, reinterpret_cast<DWORD>(block), reinterpret_cast<DWORD>(procedure),
              reinterpret_cast<DWORD>(object));
#else
    const unsigned long long objectValue = reinterpret_cast<unsigned long long>(object);
    const unsigned long long procedureValue = reinterpret_cast<unsigned long long>(procedure);
    block[0] = 0x48;
    block[1] = 0xB9;
    memcpy(block + 2, &objectValue, 8);
    block[10] = 0x48;
    block[11] = 0xB8;
    memcpy(block + 12, &procedureValue, 8);
    block[20] = 0xFF;
    block[21] = 0xE0;
#endif
    FlushInstructionCache(GetCurrentProcess(), block, codeSize);
}
