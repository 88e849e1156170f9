#pragma once
#include <windows.h>

class CWindowObject;
class CMessagePump;

// One pending window creation. Its storage is the creating object's own thunk
// block, so a hand-off allocates nothing.
struct CreateHandoff {
    CWindowObject* object;
    DWORD threadId;
    CreateHandoff* next;
};

// Thread ids and their pumps, at the same index; both arrays hold exactly
// count entries, and are null when count is 0.
struct PumpRegistry {
    DWORD* threadIds;
    CMessagePump** pumps;
    int count;
};

// The process-wide state: instance handles, the creation hand-off list and the
// pump registry, each list keyed by thread and guarded by its own lock.
class CAppState {
public:
    HINSTANCE moduleInstance;
    HINSTANCE resourceInstance;
    CRITICAL_SECTION registryLock;
    CRITICAL_SECTION creationLock;
    CreateHandoff* handoffHead;
    PumpRegistry* pumpRegistry;

    HRESULT Init(HINSTANCE instance);
    void Term();

    void PushHandoff(CreateHandoff* record, CWindowObject* object);
    CWindowObject* TakeHandoff();
    // Unlinks a record whose window was never created; false when it is not linked.
    bool CancelHandoff(CreateHandoff* record);

    bool AddPump(CMessagePump* pump);
    bool RemovePump();
    CMessagePump* FindPump(DWORD threadId);
};

extern CAppState appState;
