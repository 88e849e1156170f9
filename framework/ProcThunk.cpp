#include "framework/ProcThunk.h"

#include "app/AppState.h"
#include "framework/Memory.h"

namespace {

#if defined(_M_IX86) || defined(__i386__)
const size_t codeSize = CProcThunk::x86CodeSize;
#elif defined(_M_X64) || defined(__x86_64__)
const size_t codeSize = CProcThunk::x64CodeSize;
#else
#error "No window procedure thunk for this processor"
#endif

// The block holds the hand-off record before it holds the code.
const size_t blockSize = codeSize > sizeof(CreateHandoff) ? codeSize : sizeof(CreateHandoff);

void PutLittleEndian(unsigned char* bytes, unsigned long long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

CProcThunk::CProcThunk() : block(static_cast<unsigned char*>(MemAllocExecutable(blockSize)))
{
}

CProcThunk::~CProcThunk()
{
    MemFreeExecutable(block);
}

void CProcThunk::EncodeX86(unsigned char bytes[x86CodeSize], DWORD thunkAddress, DWORD procedure, DWORD object)
{
    bytes[0] = 0xC7;
    bytes[1] = 0x44;
    bytes[2] = 0x24;
    bytes[3] = 0x04;
    PutLittleEndian(bytes + 4, object, 4);
    bytes[8] = 0xE9;
    PutLittleEndian(bytes + 9, procedure - (thunkAddress + x86CodeSize), 4);
}

void CProcThunk::EncodeX64(unsigned char bytes[x64CodeSize], unsigned long long procedure, unsigned long long object)
{
    bytes[0] = 0x48;
    bytes[1] = 0xB9;
    PutLittleEndian(bytes + 2, object, 8);
    bytes[10] = 0x48;
    bytes[11] = 0xB8;
    PutLittleEndian(bytes + 12, procedure, 8);
    bytes[20] = 0xFF;
    bytes[21] = 0xE0;
}

void CProcThunk::Write(const void* procedure, const void* object)
{
    if (!block)
        return;
#if defined(_M_IX86) || defined(__i386__)
    EncodeX86(block, reinterpret_cast<DWORD>(block), reinterpret_cast<DWORD>(procedure),
              reinterpret_cast<DWORD>(object));
#else
    EncodeX64(block, reinterpret_cast<unsigned long long>(procedure), reinterpret_cast<unsigned long long>(object));
#endif
    FlushInstructionCache(GetCurrentProcess(), block, codeSize);
}
