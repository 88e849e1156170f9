/*
 * Tests the two things CAppState keeps per thread: a linked list of CreateHandoff records, and a
 * registry that pairs thread ids with message pumps. A thread gets its handoffs back newest first,
 * but finds and removes its pumps oldest first. Since both go by the calling thread, several tests
 * start threads of their own, and use events or joins to fix the order of calls. The fixture runs
 * Init and Term around each of its tests; two tests do without it, to see a state whose Init
 * failed or was never called.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>

#include "app/AppState.h"
#include "tests/support/standins/FailingAllocator.h"

using namespace trellwick;

namespace {

// A state of its own for each test; the objects and pumps are only addresses.
class AppStateTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test's body, but TearDown still runs.
    void SetUp() override { ASSERT_EQ(S_OK, state.Init(GetModuleHandleA(NULL))); }
    void TearDown() override { state.Term(); }

    // Returns once the work is done and its thread has ended. The caller lives throughout, so the
    // two thread ids differ.
    static void OnOtherThread(const std::function<void()>& work) { std::thread(work).join(); }

    // Object(2) is the address 0x2000, for example. The number must not be 0, as a null pointer is
    // what the tests read as nothing found.
    CWindowObject* Object(int n) { return reinterpret_cast<CWindowObject*>(0x1000 * n); }
    CMessagePump* Pump(int n) { return reinterpret_cast<CMessagePump*>(0x2000 * n); }

    CAppState state;
};

}  // namespace

TEST_F(AppStateTest, InitSetsBothInstancesAndAnEmptyRegistry)
{
    EXPECT_EQ(GetModuleHandleA(NULL), state.moduleInstance);
    EXPECT_EQ(GetModuleHandleA(NULL), state.resourceInstance);
    EXPECT_EQ(nullptr, state.handoffHead);
    ASSERT_NE(nullptr, state.pumpRegistry);
    EXPECT_EQ(0, state.pumpRegistry->count);
}

TEST(AppState, InitReportsOutOfMemory)
{
    CAppState state;
    {
        // Allocations fail only while this object lives, so the block ends before the calls that
        // follow.
        CFailingAllocator failing;
        EXPECT_EQ(E_OUTOFMEMORY, state.Init(GetModuleHandleA(NULL)));
    }
    EXPECT_FALSE(state.AddPump(reinterpret_cast<CMessagePump*>(8)));  // no registry: refused, no crash
    EXPECT_EQ(nullptr, state.FindPump(GetCurrentThreadId()));
    // Term has to cope with a state whose Init failed and left no registry.
    state.Term();
}

TEST_F(AppStateTest, ThreadTakesItsLaterRecordFirst)
{
    // The records are the list's own nodes, linked through next and not copied, so each must
    // outlive its time in the list.
    CreateHandoff first, second;
    state.PushHandoff(&first, Object(1));
    state.PushHandoff(&second, Object(2));
    EXPECT_EQ(GetCurrentThreadId(), first.threadId);
    EXPECT_EQ(Object(2), state.TakeHandoff());
    EXPECT_EQ(Object(1), state.TakeHandoff());
    EXPECT_EQ(nullptr, state.TakeHandoff());
}

TEST_F(AppStateTest, RecordsOfOtherThreadsAreNeverTaken)
{
    CreateHandoff mine, theirs;
    state.PushHandoff(&mine, Object(1));

    HANDLE pushed = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE mainTook = CreateEventA(NULL, TRUE, FALSE, NULL);
    CWindowObject* takenThere = Object(9);
    // Both results start as a non-null address, so the null expected below can only have come from
    // TakeHandoff.
    CWindowObject* takenAgainThere = Object(9);
    std::thread other([&] {
        state.PushHandoff(&theirs, Object(2));  // now at the head, before mine
        SetEvent(pushed);
        // Waits until the main thread has taken its record from behind this one. The list goes
        // from theirs, mine to theirs alone.
        WaitForSingleObject(mainTook, INFINITE);
        takenThere = state.TakeHandoff();
        takenAgainThere = state.TakeHandoff();
    });
    WaitForSingleObject(pushed, INFINITE);
    EXPECT_EQ(Object(1), state.TakeHandoff());  // passes over the other thread's record
    EXPECT_EQ(&theirs, state.handoffHead);
    SetEvent(mainTook);
    other.join();
    CloseHandle(pushed);
    CloseHandle(mainTook);

    EXPECT_EQ(Object(2), takenThere);
    EXPECT_EQ(nullptr, takenAgainThere);
    EXPECT_EQ(nullptr, state.handoffHead);
}

TEST_F(AppStateTest, TakeWithOnlyOtherThreadsRecordsChangesNothing)
{
    CreateHandoff first, second;
    OnOtherThread([&] {
        state.PushHandoff(&first, Object(1));
        state.PushHandoff(&second, Object(2));
    });
    // The list is second, then first, both with the other thread's id: the search runs to the end,
    // and every link must stay as it was.
    EXPECT_EQ(nullptr, state.TakeHandoff());
    EXPECT_EQ(&second, state.handoffHead);
    EXPECT_EQ(&first, second.next);
    EXPECT_EQ(nullptr, first.next);
}

TEST_F(AppStateTest, CancelUnlinksOnlyALinkedRecord)
{
    CreateHandoff first, second, never;
    state.PushHandoff(&first, Object(1));
    state.PushHandoff(&second, Object(2));
    EXPECT_FALSE(state.CancelHandoff(&never));
    // The first record pushed is the last in the list, so this unlinks the tail and second.next
    // becomes null.
    EXPECT_TRUE(state.CancelHandoff(&first));
    EXPECT_EQ(&second, state.handoffHead);
    EXPECT_EQ(nullptr, second.next);
    EXPECT_FALSE(state.CancelHandoff(&first));
}

TEST_F(AppStateTest, TwoEntriesOfOneThreadActOnTheEarlierFirst)
{
    EXPECT_EQ(nullptr, state.FindPump(GetCurrentThreadId()));
    ASSERT_TRUE(state.AddPump(Pump(1)));
    ASSERT_TRUE(state.AddPump(Pump(2)));
    EXPECT_EQ(2, state.pumpRegistry->count);
    EXPECT_EQ(Pump(1), state.FindPump(GetCurrentThreadId()));
    // RemovePump takes no argument: it drops the calling thread's earliest entry, so Pump(1) goes
    // and Pump(2) becomes the one found.
    ASSERT_TRUE(state.RemovePump());
    EXPECT_EQ(Pump(2), state.FindPump(GetCurrentThreadId()));
    ASSERT_TRUE(state.RemovePump());
    EXPECT_EQ(0, state.pumpRegistry->count);
    // With the last entry gone both arrays are given up, while the registry itself stays and can
    // still be asked.
    EXPECT_EQ(nullptr, state.pumpRegistry->threadIds);
    EXPECT_EQ(nullptr, state.pumpRegistry->pumps);
    EXPECT_FALSE(state.RemovePump());
}

TEST_F(AppStateTest, RemovingAMiddleEntryKeepsTheOrder)
{
    // Three live threads register in turn; then the middle one removes its entry.
    DWORD ids[3];
    HANDLE registered[3], go = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread threads[3];
    for (int n = 0; n < 3; ++n) {
        registered[n] = CreateEventA(NULL, TRUE, FALSE, NULL);
        // The loop's n is captured by value, since it changes while the thread runs. The wait
        // below lets each thread register before the next one starts, which fixes the order as 1,
        // 2, 3.
        threads[n] = std::thread([&, n] {
            ids[n] = GetCurrentThreadId();
            state.AddPump(Pump(n + 1));
            SetEvent(registered[n]);
            // Keeps all three threads alive until the last has registered, so that no id can be
            // reused.
            WaitForSingleObject(go, INFINITE);
            if (n == 1)
                state.RemovePump();
        });
        WaitForSingleObject(registered[n], INFINITE);
    }
    SetEvent(go);
    for (int n = 0; n < 3; ++n) {
        threads[n].join();
        CloseHandle(registered[n]);
    }
    CloseHandle(go);

    PumpRegistry& registry = *state.pumpRegistry;
    // The two arrays run in parallel and must shift together: the third thread's id and Pump(3)
    // both move from index 2 to index 1.
    ASSERT_EQ(2, registry.count);
    EXPECT_EQ(ids[0], registry.threadIds[0]);
    EXPECT_EQ(ids[2], registry.threadIds[1]);
    EXPECT_EQ(Pump(1), registry.pumps[0]);
    EXPECT_EQ(Pump(3), registry.pumps[1]);
    EXPECT_EQ(nullptr, state.FindPump(ids[1]));
}

TEST_F(AppStateTest, RemoveWithoutAnEntryChangesNothing)
{
    // The entry outlasts its thread; nothing removes it when the thread ends.
    OnOtherThread([&] { state.AddPump(Pump(1)); });
    EXPECT_FALSE(state.RemovePump());
    EXPECT_EQ(1, state.pumpRegistry->count);
}

TEST_F(AppStateTest, FailedGrowthLeavesTheRegistryUsable)
{
    ASSERT_TRUE(state.AddPump(Pump(1)));
    {
        CFailingAllocator failing;  // the first array cannot grow
        EXPECT_FALSE(state.AddPump(Pump(2)));
    }
    EXPECT_EQ(1, state.pumpRegistry->count);
    {
        // One allocation succeeds before the failures start. The count must stay 1 even though one
        // array has already grown, since an entry counts only when both arrays hold it.
        CFailingAllocator failing(1);  // the first array grows, the second cannot
        EXPECT_FALSE(state.AddPump(Pump(2)));
    }
    EXPECT_EQ(1, state.pumpRegistry->count);
    EXPECT_EQ(Pump(1), state.FindPump(GetCurrentThreadId()));
    ASSERT_TRUE(state.AddPump(Pump(3)));
    EXPECT_EQ(2, state.pumpRegistry->count);
    // Index 1 shows that neither failed attempt left a gap or a trace of Pump(2).
    EXPECT_EQ(Pump(3), state.pumpRegistry->pumps[1]);
}

TEST(AppState, WithoutInitBothInstancesAreTheModuleThatHoldsTheKit)
{
    CAppState fresh;
    EXPECT_EQ(GetModuleHandleA(NULL), fresh.moduleInstance) << "the test program, which links the kit";
    EXPECT_EQ(GetModuleHandleA(NULL), fresh.resourceInstance);
    EXPECT_EQ(nullptr, fresh.pumpRegistry);
}
