#include <gtest/gtest.h>
#include <windows.h>

#include "framework/ProcThunk.h"

TEST(ProcThunk, EncodesStoreOfObjectAndRelativeJump)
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

namespace {

struct Received {
    void* object;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
Received received;

LRESULT CALLBACK RecordingProcedure(void* object, UINT msg, WPARAM wParam, LPARAM lParam)
{
    received.object = object;
    received.msg = msg;
    received.wParam = wParam;
    received.lParam = lParam;
    return 0x1234;
}

}  // namespace

TEST(ProcThunk, WrittenCodeRunsAndHandsOverTheObject)
{
    CProcThunk thunk;
    ASSERT_TRUE(thunk.IsAllocated());
    int object = 0;
    thunk.Write(reinterpret_cast<const void*>(RecordingProcedure), &object);

    WNDPROC asProcedure = reinterpret_cast<WNDPROC>(thunk.Code());
    HWND fakeWindow = reinterpret_cast<HWND>(0x5678);
    LRESULT result = asProcedure(fakeWindow, WM_USER + 5, 0xAAAA, 0x55555555);

    EXPECT_EQ(0x1234, result);
    EXPECT_EQ(&object, received.object);
    EXPECT_EQ(static_cast<UINT>(WM_USER + 5), received.msg);
    EXPECT_EQ(static_cast<WPARAM>(0xAAAA), received.wParam);
    EXPECT_EQ(static_cast<LPARAM>(0x55555555), received.lParam);
}

TEST(ProcThunk, EachObjectOwnsItsOwnBlock)
{
    CProcThunk first, second;
    EXPECT_NE(first.Code(), second.Code());
}
