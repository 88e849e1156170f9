#include "app/AppState.h"

#include <string.h>

#include "framework/Memory.h"

namespace trellwick {

CAppState appState;

// The module this code is linked into: the program, or a DLL that holds the kit.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

class CLock {
public:
    explicit CLock(CRITICAL_SECTION& section) : section(section) { EnterCriticalSection(&section); }
    ~CLock() { LeaveCriticalSection(&section); }

private:
    CLock(const CLock&);
    CLock& operator=(const CLock&);

    CRITICAL_SECTION& section;
};

// Resizes an array to exactly count entries; null and no block for 0.
// On failure the old block stays.
template <class T>
bool ResizeExactly(T*& entries, int count)
{
    if (count == 0) {
        MemFree(entries);
        entries = 0;
        return true;
    }
    // The result goes to a local first, since assigning a null straight to entries would lose the
    // old block. No constructor runs, so T must be plain data.
    void* moved = MemRealloc(entries, static_cast<size_t>(count) * sizeof(T));
    if (!moved)
        return false;
    entries = static_cast<T*>(moved);
    return true;
}

}  // namespace

CAppState::CAppState()
    : moduleInstance(reinterpret_cast<HINSTANCE>(&__ImageBase)),
      resourceInstance(reinterpret_cast<HINSTANCE>(&__ImageBase)),
      handoffHead(0),
      pumpRegistry(0)
{
}

HRESULT CAppState::Init(HINSTANCE instance)
{
    moduleInstance = resourceInstance = instance;
    // The locks are made before the allocation that can fail, so Term can delete them even after a
    // failed Init.
    InitializeCriticalSection(&registryLock);
    InitializeCriticalSection(&creationLock);
    handoffHead = 0;
    pumpRegistry = static_cast<PumpRegistry*>(MemRealloc(0, sizeof(PumpRegistry)));
    if (!pumpRegistry)
        return E_OUTOFMEMORY;
    memset(pumpRegistry, 0, sizeof(PumpRegistry));
    return S_OK;
}

void CAppState::Term()
{
    if (pumpRegistry) {
        MemFree(pumpRegistry->threadIds);
        MemFree(pumpRegistry->pumps);
        MemFree(pumpRegistry);
        pumpRegistry = 0;
    }
    DeleteCriticalSection(&registryLock);
    DeleteCriticalSection(&creationLock);
}

void CAppState::PushHandoff(CreateHandoff* record, CWindowObject* object)
{
    // The record needs no lock until it is linked, as no other thread can reach it yet.
    record->object = object;
    record->threadId = GetCurrentThreadId();
    CLock lock(creationLock);
    record->next = handoffHead;
    handoffHead = record;
}

CWindowObject* CAppState::TakeHandoff()
{
    const DWORD threadId = GetCurrentThreadId();
    CLock lock(creationLock);
    // link points at the pointer that leads to the record, so the head unlinks like any other. If
    // thread 7 pushes A, then B, and thread 9 pushes C, the list is C, B, A; thread 7 takes B
    // first, then A.
    for (CreateHandoff** link = &handoffHead; *link; link = &(*link)->next) {
        CreateHandoff* record = *link;
        if (record->threadId == threadId) {
            *link = record->next;
            return record->object;
        }
    }
    return 0;
}

bool CAppState::CancelHandoff(CreateHandoff* record)
{
    // Compares addresses only: a record that was taken already holds code.
    CLock lock(creationLock);
    for (CreateHandoff** link = &handoffHead; *link; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            return true;
        }
    }
    return false;
}

bool CAppState::AddPump(CMessagePump* pump)
{
    CLock lock(registryLock);
    if (!pumpRegistry)
        return false;
    PumpRegistry& registry = *pumpRegistry;
    if (!ResizeExactly(registry.threadIds, registry.count + 1))
        return false;
    // If only this growth fails, threadIds has a spare entry, but count is unchanged, so nothing
    // reads it and the next AddPump asks for the same size again.
    if (!ResizeExactly(registry.pumps, registry.count + 1))
        return false;
    registry.threadIds[registry.count] = GetCurrentThreadId();
    registry.pumps[registry.count] = pump;
    registry.count += 1;
    return true;
}

bool CAppState::RemovePump()
{
    const DWORD threadId = GetCurrentThreadId();
    CLock lock(registryLock);
    if (!pumpRegistry)
        return false;
    PumpRegistry& registry = *pumpRegistry;
    int index = 0;
    while (index < registry.count && registry.threadIds[index] != threadId)
        ++index;
    if (index == registry.count)
        return false;
    // With count 4 and index 1, after is 2: entries 2 and 3 move down to 1 and 2. For the last
    // entry it is 0 and nothing moves.
    const int after = registry.count - index - 1;
    memmove(registry.threadIds + index, registry.threadIds + index + 1, after * sizeof(DWORD));
    memmove(registry.pumps + index, registry.pumps + index + 1, after * sizeof(CMessagePump*));
    ResizeExactly(registry.threadIds, registry.count - 1);  // a failed shrink keeps the larger block
    ResizeExactly(registry.pumps, registry.count - 1);
    registry.count -= 1;
    return true;
}

CMessagePump* CAppState::FindPump(DWORD threadId)
{
    CLock lock(registryLock);
    if (!pumpRegistry)
        return 0;
    for (int index = 0; index < pumpRegistry->count; ++index) {
        // The lock covers the lookup only, so the pump must outlive the caller's use of it. If a
        // thread added two pumps, the earlier one is found.
        if (pumpRegistry->threadIds[index] == threadId)
            return pumpRegistry->pumps[index];
    }
    return 0;
}

}  // namespace trellwick
