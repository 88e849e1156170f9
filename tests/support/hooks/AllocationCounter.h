#pragma once
#include <stddef.h>

#include <unordered_map>

#include "framework/Memory.h"
#include "framework/MemoryHooks.h"
#include "framework/ProcThunk.h"

// Counts every allocation of the framework, heap blocks, thunk slots and the
// pages of the thunks' stubs alike (a reallocation that grows or shrinks a block counts as one),
// can make exactly one of them fail, and keeps the blocks still alive, so
// that a test can see every block of a run freed again.
class CAllocationCounter {
public:
    // failAt: the number (from 1) of the allocation that fails; 0 for none.
    explicit CAllocationCounter(int failAt = 0)
    {
        state = State();
        state.failAt = failAt;
        previousHeap = trellwick::SetReallocFunction(Heap);
        previousSlot = trellwick::SetThunkSlotFunction(Slot);
        previousPage = trellwick::SetPageFunction(Page);
        heapFunction = previousHeap;
        slotFunction = previousSlot;
        pageFunction = previousPage;
    }
    ~CAllocationCounter()
    {
        trellwick::SetReallocFunction(previousHeap);
        trellwick::SetThunkSlotFunction(previousSlot);
        trellwick::SetPageFunction(previousPage);
    }

    int Allocations() const { return state.allocations; }
    bool Failed() const { return state.failed; }
    // Both count after the thunk pool's spare page is given back: it is kept
    // by design, not lost.
    size_t LiveBlocks() const
    {
        trellwick::ReleaseSpareThunkPages();
        return state.live.size();
    }
    size_t LiveBytes() const
    {
        trellwick::ReleaseSpareThunkPages();
        size_t bytes = 0;
        for (const auto& block : state.live)
            bytes += block.second;
        return bytes;
    }

private:
    struct State {
        int failAt = 0;
        int allocations = 0;
        bool failed = false;
        std::unordered_map<void*, size_t> live;
    };

    static bool ShouldFail()
    {
        if (++state.allocations != state.failAt)
            return false;
        state.failed = true;
        return true;
    }

    static void* Track(trellwick::ReallocFunction function, void* block, size_t bytes)
    {
        if (bytes == 0) {
            state.live.erase(block);
            return function(block, 0);
        }
        if (ShouldFail())
            return 0;
        void* moved = function(block, bytes);
        if (moved) {
            if (block)
                state.live.erase(block);
            state.live[moved] = bytes;
        }
        return moved;
    }

    static void* Heap(void* block, size_t bytes) { return Track(heapFunction, block, bytes); }
    static void* Slot(void* block, size_t bytes) { return Track(slotFunction, block, bytes); }
    static void* Page(void* block, size_t bytes) { return Track(pageFunction, block, bytes); }

    static State state;
    static trellwick::ReallocFunction heapFunction;
    static trellwick::ReallocFunction slotFunction;
    static trellwick::ReallocFunction pageFunction;
    trellwick::ReallocFunction previousHeap;
    trellwick::ReallocFunction previousSlot;
    trellwick::ReallocFunction previousPage;
};

inline CAllocationCounter::State CAllocationCounter::state;
inline trellwick::ReallocFunction CAllocationCounter::heapFunction = 0;
inline trellwick::ReallocFunction CAllocationCounter::slotFunction = 0;
inline trellwick::ReallocFunction CAllocationCounter::pageFunction = 0;
