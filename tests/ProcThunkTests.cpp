#include <gtest/gtest.h>
#include <windows.h>

#include "framework/ProcThunk.h"

TEST(ProcThunk, EncodesStoreOfObjectAndRelativeJumpForX86)
{
    struct Case {
        DWORD thunk, procedure;
        unsigned char bytes[13];
    } cases[] = {
        {0x20000, 0x30000, {0xC7, 0x44, 0x24, 0x04, 0x00, 0x00, 0x01, 0x00, 0xE9, 0xF3, 0xFF, 0x00, 0x00}},
        {0x30000, 0x20000, {0xC7, 0x44, 0x24, 0x04, 0x00, 0x00, 0x01, 0x00, 0xE9, 0xF3, 0xFF, 0xFE, 0xFF}},
    };
    for (const Case& c : cases) {
        unsigned char bytes[13] = {};
        CProcThunk::EncodeX86(bytes, c.thunk, c.procedure, 0x10000);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(c.bytes[i], bytes[i]) << "byte " << i << " with thunk at " << std::hex << c.thunk;
    }
}

TEST(ProcThunk, EncodesLoadOfObjectIntoRcxAndAbsoluteJumpForX64)
{
    const unsigned char expected[CProcThunk::x64CodeSize] = {
        0x48, 0xB9, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,  // mov rcx, object
        0x48, 0xB8, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // mov rax, procedure
        0xFF, 0xE0,                                                  // jmp rax
    };
    unsigned char bytes[CProcThunk::x64CodeSize] = {};
    CProcThunk::EncodeX64(bytes, 0x0102030405060708ull, 0x1122334455667788ull);
    for (int i = 0; i < CProcThunk::x64CodeSize; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << "byte " << i;
}

namespace {

struct Received {
    void* object;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    INT_PTR onStack;
};
// Global because the procedure is reached through a bare code address and has no other way to
// report.
Received received;

// Four arguments travel in registers on x64; the fifth is the first on the stack there.
LRESULT CALLBACK RecordingProcedure(void* object, UINT msg, WPARAM wParam, LPARAM lParam, INT_PTR onStack)
{
    received.object = object;
    received.msg = msg;
    received.wParam = wParam;
    received.lParam = lParam;
    received.onStack = onStack;
    return 0x1234;
}

// Differs from RecordingProcedure only in the first parameter, which the stub swaps. Count and
// calling convention must agree, since on x86 the called function removes the arguments from the
// stack.
typedef LRESULT(CALLBACK* FiveArgumentProc)(HWND, UINT, WPARAM, LPARAM, INT_PTR);

}  // namespace

TEST(ProcThunk, WrittenCodeRunsAndHandsOverTheObjectWithEveryOtherArgumentIntact)
{
    CProcThunk thunk;
    ASSERT_TRUE(thunk.IsAllocated());
    int object = 0;
    thunk.Write(reinterpret_cast<const void*>(RecordingProcedure), &object);

    FiveArgumentProc asProcedure = reinterpret_cast<FiveArgumentProc>(thunk.Code());
    // Never used as a window; it only has to differ from the object's address, so that a stub that
    // failed to replace it is noticed.
    HWND fakeWindow = reinterpret_cast<HWND>(0x5678);
    // Values that fill each register or stack slot, so that a clobbered half shows.
    const WPARAM wParam = static_cast<WPARAM>(0xA5A5A5A5C3C3C3C3ull);
    const LPARAM lParam = static_cast<LPARAM>(0x5A5A5A5A3C3C3C3Cull);
    const INT_PTR onStack = static_cast<INT_PTR>(0x0F0F0F0FF0F0F0F0ull);
    LRESULT result = asProcedure(fakeWindow, 0xFEDCBA98, wParam, lParam, onStack);

    // The stub jumps instead of calling, so the procedure returns straight to this caller with its
    // result untouched.
    EXPECT_EQ(0x1234, result);
    EXPECT_EQ(&object, received.object);
    EXPECT_EQ(0xFEDCBA98u, received.msg);
    EXPECT_EQ(wParam, received.wParam);
    EXPECT_EQ(lParam, received.lParam);
    EXPECT_EQ(onStack, received.onStack);
}

TEST(ProcThunk, EachObjectOwnsItsOwnBlock)
{
    CProcThunk first, second;
    EXPECT_NE(first.Code(), second.Code());
}
