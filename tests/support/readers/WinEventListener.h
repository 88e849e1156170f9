#pragma once
#include <windows.h>

#include <vector>

// Listens as a screen reader does: an out-of-context SetWinEventHook for the
// name, value and state changes of a process's client objects (0: of every
// process), its callbacks delivered while this thread pumps.
class CWinEventListener {
public:
    explicit CWinEventListener(DWORD processId = 0);
    ~CWinEventListener();

    bool IsListening() const { return hook != NULL; }
    // Dispatches this thread's messages for ms, taking the events that come.
    void Pump(DWORD ms);
    // The events heard for window's client object since the last Clear, in order.
    std::vector<DWORD> EventsOf(HWND window) const;
    void Clear() { heard.clear(); }

private:
    struct Heard {
        DWORD event;
        HWND window;
    };
    static void CALLBACK Callback(HWINEVENTHOOK hook, DWORD event, HWND window, LONG objectId, LONG childId,
                                  DWORD thread, DWORD time);

    HWINEVENTHOOK hook;
    std::vector<Heard> heard;
};
