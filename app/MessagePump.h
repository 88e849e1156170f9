#pragma once
#include <windows.h>

#include "../framework/GrowArray.h"

// May consume a message before it is translated and dispatched.
class IPumpFilter {
public:
    virtual bool FilterMessage(MSG* msg) = 0;

protected:
    ~IPumpFilter() {}
};

// Runs once whenever the queue drains after a burst of activity.
class IPumpIdle {
public:
    virtual bool OnIdleTick() = 0;

protected:
    ~IPumpIdle() {}
};

// The message loop of one thread, with its filters and idle tasks. Null
// entries are allowed in either list and skipped.
class CMessagePump {
public:
    CMessagePump();

    // The first two virtual slots, in this order; the destructor comes after them.
    virtual bool RunFilters(MSG* msg);
    virtual bool RunIdleTasks(int idleCount);
    virtual ~CMessagePump();

    bool AddFilter(IPumpFilter* filter);
    bool AddIdleTask(IPumpIdle* task);
    int Run();

    CGrowArray<IPumpFilter*> filters;
    CGrowArray<IPumpIdle*> idleTasks;
    MSG msg;

private:
    CMessagePump(const CMessagePump&);
    CMessagePump& operator=(const CMessagePump&);
};
