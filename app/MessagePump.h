#pragma once
/// \file
/// The message loop with its filters and idle tasks.
#include <windows.h>

#include "../framework/GrowArray.h"

namespace trellwick {

/// May consume a message before it is translated and dispatched.
class IPumpFilter {
public:
    /// True when the message is consumed (IsDialogMessageW, for instance); it
    /// then goes no further. The message is in its Unicode form, as
    /// GetMessageW gives it: a character message carries a UTF-16 unit.
    virtual bool FilterMessage(MSG* msg) = 0;

protected:
    /// Not destroyed through the interface.
    ~IPumpFilter() {}
};

/// Runs once whenever the queue drains after a burst of activity.
class IPumpIdle {
public:
    /// One idle pass; true asks for another pass before the pump waits.
    virtual bool OnIdleTick() = 0;

protected:
    /// Not destroyed through the interface.
    ~IPumpIdle() {}
};

/// The message loop of one thread, with its filters and idle tasks. Null
/// entries are allowed in either list and skipped. The pump borrows both: a
/// filter or task must outlive it or be removed from the list first.
class CMessagePump {
public:
    /// A pump without filters or idle tasks.
    CMessagePump();

    // The first two virtual slots, in this order; the destructor comes after them.
    /// Asks the filters, the last added first; true when one consumed the message.
    virtual bool RunFilters(MSG* msg);
    /// Runs every idle task once, in the order added; false, so that the pump then waits.
    virtual bool RunIdleTasks(int idleCount);
    /// Frees the lists; the filters and tasks stay their owners'.
    virtual ~CMessagePump();

    /// Adds a filter; false when the list cannot grow.
    bool AddFilter(IPumpFilter* filter);
    /// Adds an idle task; false when the list cannot grow.
    bool AddIdleTask(IPumpIdle* task);
    /// Fetches, filters and dispatches messages until WM_QUIT, in their
    /// Unicode forms (GetMessageW, DispatchMessageW), and returns its exit
    /// code (the wParam of PostQuitMessage).
    int Run();

    CGrowArray<IPumpFilter*> filters;  ///< borrowed filters, asked from the end
    CGrowArray<IPumpIdle*> idleTasks;  ///< borrowed idle tasks, run from the start
    MSG msg;                           ///< the message being handled, the last one after Run

private:
    CMessagePump(const CMessagePump&);
    CMessagePump& operator=(const CMessagePump&);
};

}  // namespace trellwick
