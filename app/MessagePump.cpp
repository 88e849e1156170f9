#include "app/MessagePump.h"

#include <string.h>

namespace trellwick {

namespace {

// Streams of these neither start an idle pass nor reset the count.
// The system's own timer message, not in the SDK's headers: the caret's blink
// (and the scroll bars' repeat) arrives as a stream of it while the program
// sits idle.
const UINT WM_SYSTIMER = 0x0118;

bool IsStreamMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_PAINT || message == WM_SYSTIMER;
}

}  // namespace

CMessagePump::CMessagePump()
{
    memset(&msg, 0, sizeof(msg));
}

CMessagePump::~CMessagePump()
{
}

bool CMessagePump::AddFilter(IPumpFilter* filter)
{
    return filters.Append(filter);
}

bool CMessagePump::AddIdleTask(IPumpIdle* task)
{
    return idleTasks.Append(task);
}

bool CMessagePump::RunFilters(MSG* message)
{
    // The filter added last is asked first; filters added meanwhile wait for the next message.
    for (int index = filters.Count() - 1; index >= 0; --index) {
        IPumpFilter* filter = filters[index];
        if (filter && filter->FilterMessage(message))
            return true;
    }
    return false;
}

bool CMessagePump::RunIdleTasks(int)
{
    // The count is read at every step, so a task added during the pass runs in it.
    for (int index = 0; index < idleTasks.Count(); ++index) {
        IPumpIdle* task = idleTasks[index];
        if (task)
            task->OnIdleTick();
    }
    return false;
}

int CMessagePump::Run()
{
    bool idleArmed = true;
    int idleCount = 0;
    for (;;) {
        // The Unicode forms: a character beyond one byte of the code page
        // reaches the filters whole, so that the dialog manager matches the
        // access keys of every script; ANSI windows get the platform's
        // conversion when the message is dispatched.
        while (idleArmed && !PeekMessageW(&msg, 0, 0, 0, PM_NOREMOVE)) {
            if (!RunIdleTasks(idleCount++))
                idleArmed = false;
        }
        const BOOL fetched = GetMessageW(&msg, 0, 0, 0);
        if (fetched == -1)
            continue;
        if (fetched == 0)
            return static_cast<int>(msg.wParam);
        if (!RunFilters(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (IsStreamMessage(msg.message))
            continue;
        idleArmed = true;
        idleCount = 0;
    }
}

}  // namespace trellwick
