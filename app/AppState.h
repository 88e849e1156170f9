#pragma once
/// \file
/// The process-wide state that every window object and pump relies on.
#include <windows.h>

namespace trellwick {

class CWindowObject;
class CMessagePump;

/// One pending window creation. Its storage is the creating object's own thunk
/// slot, so a hand-off allocates nothing.
struct CreateHandoff {
    CWindowObject* object;  ///< the object that the new window binds to
    DWORD threadId;         ///< the creating thread: each thread takes only its own records
    CreateHandoff* next;    ///< the next pending record, or null
};

/// Thread ids and their pumps, at the same index; both arrays hold exactly
/// count entries, and are null when count is 0.
struct PumpRegistry {
    DWORD* threadIds;      ///< heap array, owned by the registry
    CMessagePump** pumps;  ///< heap array of borrowed pumps
    int count;             ///< entries in each array
};

/// The process-wide state: instance handles, the creation hand-off list and the
/// pump registry, each list keyed by thread and guarded by its own lock.
/// There is one, appState; Init it before the first window object is created
/// and Term it after the last is gone. A program with no dialog and no pump
/// may leave it as it is: the instances are then the module that holds the kit.
class CAppState {
public:
    /// Both instances the module that holds the kit; no locks, no registry.
    CAppState();

    HINSTANCE moduleInstance;    ///< the module that registers and creates windows
    HINSTANCE resourceInstance;  ///< the module that dialog templates, bitmaps and strings load from
    CRITICAL_SECTION registryLock;  ///< guards the pump registry
    CRITICAL_SECTION creationLock;  ///< guards the hand-off list
    CreateHandoff* handoffHead;  ///< the most recent pending creation, or null
    PumpRegistry* pumpRegistry;  ///< owned; null before Init and when Init could not allocate it

    /// Sets both instances to instance and makes the locks and an empty pump
    /// registry. S_OK, or E_OUTOFMEMORY when the registry cannot be allocated.
    HRESULT Init(HINSTANCE instance);
    /// Frees the registry and deletes the locks. The pumps themselves are the callers'.
    void Term();

    /// Links record, stored in object's thunk slot, as the calling thread's
    /// next creation; called right before the platform call that creates the window.
    void PushHandoff(CreateHandoff* record, CWindowObject* object);
    /// Unlinks and returns the calling thread's latest pending object, or null.
    CWindowObject* TakeHandoff();
    /// Unlinks a record whose window was never created; false when it is not linked.
    bool CancelHandoff(CreateHandoff* record);

    /// Registers pump for the calling thread; false when the registry cannot grow
    /// or does not exist. The pump stays the caller's.
    bool AddPump(CMessagePump* pump);
    /// Removes the calling thread's entry; false when it has none.
    bool RemovePump();
    /// The pump registered for threadId, or null.
    CMessagePump* FindPump(DWORD threadId);
};

/// The one process-wide state of the kit.
extern CAppState appState;

}  // namespace trellwick
