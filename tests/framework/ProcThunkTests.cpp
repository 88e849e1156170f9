#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "framework/MemoryHooks.h"
#include "framework/ProcThunk.h"
#include "harness/ImportHook.h"
#include "tests/support/hooks/AllocationCounter.h"
#include "tests/support/hooks/WritableCode.h"

using namespace trellwick;

TEST(ProcThunk, EncodesLoadOfObjectStoreOverHandleAndIndirectJumpForX86)
{
    const unsigned char expected[CProcThunk::stubSize] = {
        0xA1, 0x10, 0x10, 0x01, 0x00,        // mov eax, [0x11010]
        0x89, 0x44, 0x24, 0x04,              // mov [esp+4], eax
        0xFF, 0x25, 0x14, 0x10, 0x01, 0x00,  // jmp [0x11014]
        0xCC,
    };
    unsigned char bytes[CProcThunk::stubSize] = {};
    EncodeX86Stub(bytes, 0x11010, 0x11014);
    for (int i = 0; i < CProcThunk::stubSize; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << "byte " << i;
}

TEST(ProcThunk, EncodesRipRelativeLoadIntoRcxAndIndirectJumpForX64)
{
    struct Case {
        unsigned long long stub, object, procedure;
        unsigned char bytes[CProcThunk::stubSize];
    } cases[] = {
        // The slots after the stub, as in the pool, and before it: the displacements turn negative.
        {0x10000, 0x11010, 0x11018,
         {0x48, 0x8B, 0x0D, 0x09, 0x10, 0x00, 0x00, 0xFF, 0x25, 0x0B, 0x10, 0x00, 0x00, 0xCC, 0xCC, 0xCC}},
        {0x20000, 0x1F000, 0x1F008,
         {0x48, 0x8B, 0x0D, 0xF9, 0xEF, 0xFF, 0xFF, 0xFF, 0x25, 0xFB, 0xEF, 0xFF, 0xFF, 0xCC, 0xCC, 0xCC}},
    };
    for (const Case& c : cases) {
        unsigned char bytes[CProcThunk::stubSize] = {};
        EncodeX64Stub(bytes, c.stub, c.object, c.procedure);
        for (int i = 0; i < CProcThunk::stubSize; ++i)
            EXPECT_EQ(c.bytes[i], bytes[i]) << "byte " << i << " with the stub at " << std::hex << c.stub;
    }
}

namespace {

struct Received {
    void* object;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    INT_PTR onStack;
};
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

typedef LRESULT(CALLBACK* FiveArgumentProc)(HWND, UINT, WPARAM, LPARAM, INT_PTR);

}  // namespace

TEST(ProcThunk, WrittenCodeRunsAndHandsOverTheObjectWithEveryOtherArgumentIntact)
{
    CProcThunk thunk;
    ASSERT_TRUE(thunk.IsAllocated());
    int object = 0;
    thunk.Write(reinterpret_cast<const void*>(RecordingProcedure), &object);

    FiveArgumentProc asProcedure = reinterpret_cast<FiveArgumentProc>(thunk.Code());
    HWND fakeWindow = reinterpret_cast<HWND>(0x5678);
    // Values that fill each register or stack slot, so that a clobbered half shows.
    const WPARAM wParam = static_cast<WPARAM>(0xA5A5A5A5C3C3C3C3ull);
    const LPARAM lParam = static_cast<LPARAM>(0x5A5A5A5A3C3C3C3Cull);
    const INT_PTR onStack = static_cast<INT_PTR>(0x0F0F0F0FF0F0F0F0ull);
    LRESULT result = asProcedure(fakeWindow, 0xFEDCBA98, wParam, lParam, onStack);

    EXPECT_EQ(0x1234, result);
    EXPECT_EQ(&object, received.object);
    EXPECT_EQ(0xFEDCBA98u, received.msg);
    EXPECT_EQ(wParam, received.wParam);
    EXPECT_EQ(lParam, received.lParam);
    EXPECT_EQ(onStack, received.onStack);
}

// Every test here runs under the watch: a request for writable executable
// memory fails it where it is made.
class ProcThunkPool : public ::testing::Test {
protected:
    CWritableCodeWatch watch;
};

TEST_F(ProcThunkPool, TheWatchFailsARequestForWritableExecutableMemoryWhereItIsMade)
{
    ASSERT_TRUE(watch.IsWatching());
    void* got = reinterpret_cast<void*>(1);
    EXPECT_NONFATAL_FAILURE(got = VirtualAlloc(NULL, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE),
                            "VirtualAlloc asked for writable executable memory");
    EXPECT_EQ(NULL, got) << "and the request is refused";
    HANDLE heap = reinterpret_cast<HANDLE>(1);
    EXPECT_NONFATAL_FAILURE(heap = HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0), "HeapCreate asked");
    EXPECT_EQ(NULL, heap);
}

TEST_F(ProcThunkPool, StubsLieInExecuteReadPagesAndTheirSlotsInPagesThatDoNotExecute)
{
    CProcThunk first, second;
    ASSERT_TRUE(first.IsAllocated() && second.IsAllocated());
    EXPECT_NE(first.Code(), second.Code());
    EXPECT_NE(static_cast<void*>(first.HandoffRecord()), static_cast<void*>(second.HandoffRecord()));
    for (CProcThunk* thunk : {&first, &second}) {
        EXPECT_TRUE(InExecuteReadPage(thunk->Code()));
        MEMORY_BASIC_INFORMATION region;
        ASSERT_EQ(sizeof region, VirtualQuery(thunk->HandoffRecord(), &region, sizeof region));
        EXPECT_EQ(static_cast<DWORD>(PAGE_READWRITE), region.Protect & 0xFF) << "the slot, written per object";
    }
    std::string where;
    EXPECT_EQ(0, WritableCodeRegions(GetCurrentProcess(), &where)) << where;
}

TEST_F(ProcThunkPool, AThousandObjectsTakeDistinctStubsInAtMost64KBOfPagesAllFreedWithThem)
{
    ReleaseSpareThunkPages();  // every page of the count made here
    CAllocationCounter counter;
    const int count = 1000;
    std::vector<CProcThunk*> thunks;
    std::set<void*> stubs;
    bool allInExecuteReadPages = true;
    int object = 0;
    for (int i = 0; i < count; ++i) {
        thunks.push_back(new CProcThunk);
        ASSERT_TRUE(thunks.back()->IsAllocated()) << "object " << i;
        thunks.back()->Write(reinterpret_cast<const void*>(DefWindowProcA), &object);
        stubs.insert(thunks.back()->Code());
        allInExecuteReadPages = InExecuteReadPage(thunks.back()->Code()) && allInExecuteReadPages;
    }
    EXPECT_EQ(static_cast<size_t>(count), stubs.size());
    EXPECT_TRUE(allInExecuteReadPages);
    // The counter's live bytes are the pages and the slots, which lie in them.
    const size_t slotBytes = count * CProcThunk::slotSize;
    EXPECT_LE(counter.LiveBytes() - slotBytes, 64u * 1024) << "the pages of 1,000 objects";
    std::string where;
    EXPECT_EQ(0, WritableCodeRegions(GetCurrentProcess(), &where)) << where;
    for (CProcThunk* thunk : thunks)
        delete thunk;
    EXPECT_EQ(0u, counter.LiveBlocks()) << "every page goes with its last slot";
}

TEST_F(ProcThunkPool, ObjectsMadeAndDestroyedInTurnsMakeOnePageOfStubsForAll)
{
    ReleaseSpareThunkPages();
    CAllocationCounter counter;
    for (int i = 0; i < 1000; ++i) {
        CProcThunk thunk;
        ASSERT_TRUE(thunk.IsAllocated());
        ASSERT_TRUE(InExecuteReadPage(thunk.Code()));
    }
    EXPECT_EQ(1000 + 1, counter.Allocations()) << "a slot each, and one page kept spare between them";
    EXPECT_EQ(0, WritableCodeRegions(GetCurrentProcess()));
    EXPECT_EQ(0u, counter.LiveBlocks()) << "the spare page too, once asked";
}

BOOL(WINAPI* systemVirtualProtect)(LPVOID, SIZE_T, DWORD, PDWORD);

BOOL WINAPI RefuseExecutable(LPVOID address, SIZE_T bytes, DWORD protection, PDWORD previous)
{
    if ((protection & 0xF0) == 0)
        return systemVirtualProtect(address, bytes, protection, previous);  // the import patcher's own
    SetLastError(1655);  // ERROR_DYNAMIC_CODE_BLOCKED
    return FALSE;
}

void* NoPages(void* pages, size_t bytes)
{
    if (bytes == 0 && pages)
        VirtualFree(pages, 0, MEM_RELEASE);
    return 0;
}

TEST_F(ProcThunkPool, AnObjectWhosePagesCannotBeMadeExecutableIsUnboundAndThePagesGo)
{
    CAllocationCounter counter;
    {
        // As under the dynamic-code policy: no page turns executable.
        systemVirtualProtect = reinterpret_cast<decltype(systemVirtualProtect)>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "VirtualProtect")));
        CImportHook<decltype(&VirtualProtect)> refuse("kernel32.dll", "VirtualProtect", RefuseExecutable);
        ASSERT_TRUE(refuse.IsHooked());
        CProcThunk thunk;
        EXPECT_FALSE(thunk.IsAllocated());
        EXPECT_EQ(NULL, thunk.Code());
        EXPECT_EQ(NULL, thunk.HandoffRecord());
        thunk.Write(reinterpret_cast<const void*>(DefWindowProcA), &counter);  // does nothing
    }
    EXPECT_EQ(0u, counter.LiveBlocks());
    CProcThunk later;
    EXPECT_TRUE(later.IsAllocated()) << "the next object makes its page again";
}

// As a program under the dynamic-code policy: the object made before it holds
// the one page there will be, and the objects after it share that page's other
// stubs, as many as ProhibitDynamicCode's note says, until one fails.
TEST_F(ProcThunkPool, UnderThePolicyThePageKeptHoldsAsManyObjectsAsItsNoteSays)
{
    ReleaseSpareThunkPages();
    CProcThunk keeper;
    ASSERT_TRUE(keeper.IsAllocated());
    systemVirtualProtect = reinterpret_cast<decltype(systemVirtualProtect)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "VirtualProtect")));
    CImportHook<decltype(&VirtualProtect)> refuse("kernel32.dll", "VirtualProtect", RefuseExecutable);
    ASSERT_TRUE(refuse.IsHooked());
    std::vector<std::unique_ptr<CProcThunk>> thunks;
    int bound = 0;
    while (bound < 1000) {
        thunks.emplace_back(new CProcThunk);
        if (!thunks.back()->IsAllocated())
            break;
        ++bound;
    }
    const int perPage = sizeof(void*) == 4 ? 255 : 127;
    EXPECT_EQ(perPage - 1, bound) << "stubs beside the keeper's own";
}

TEST_F(ProcThunkPool, AFailedPageAllocationFailsOnlyTheObjectThatNeedsTheNewPage)
{
    CProcThunk keeper;
    ReallocFunction previous = SetPageFunction(NoPages);
    std::vector<CProcThunk*> thunks;
    // The first slab fills; the object that needs a second one fails alone.
    int failedAt = -1;
    for (int i = 0; i < 400 && failedAt < 0; ++i) {
        thunks.push_back(new CProcThunk);
        if (!thunks.back()->IsAllocated())
            failedAt = i;
    }
    SetPageFunction(previous);
    EXPECT_GT(failedAt, 100);
    for (size_t i = 0; i + 1 < thunks.size(); ++i)
        EXPECT_TRUE(thunks[i]->IsAllocated());
    for (CProcThunk* thunk : thunks)
        delete thunk;
}
