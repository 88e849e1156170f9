#include "tests/support/readers/WinEventListener.h"

#include "harness/ProgramDriver.h"

namespace {

CWinEventListener* listening = NULL;  // one listener at a time

}  // namespace

CWinEventListener::CWinEventListener(DWORD processId)
    : hook(SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE, NULL, Callback, processId, 0,
                           WINEVENT_OUTOFCONTEXT))
{
    listening = this;
}

CWinEventListener::~CWinEventListener()
{
    if (hook)
        UnhookWinEvent(hook);
    listening = NULL;
}

void CALLBACK CWinEventListener::Callback(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD,
                                          DWORD)
{
    const bool tracked =
        event == EVENT_OBJECT_NAMECHANGE || event == EVENT_OBJECT_VALUECHANGE || event == EVENT_OBJECT_STATECHANGE;
    if (listening && tracked && objectId == OBJID_CLIENT && childId == CHILDID_SELF)
        listening->heard.push_back(Heard{event, window});
}

void CWinEventListener::Pump(DWORD ms)
{
    DispatchFor(ms);
}

std::vector<DWORD> CWinEventListener::EventsOf(HWND window) const
{
    std::vector<DWORD> events;
    for (const Heard& one : heard) {
        if (one.window == window)
            events.push_back(one.event);
    }
    return events;
}
