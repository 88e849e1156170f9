#pragma once
#include <windows.h>

// Small typed tests for the kinds of message-map entries, so that each entry
// of a map stays one short line.

// WM_COMMAND from the given id; the notification code is not compared.
inline bool IsCommand(UINT msg, WPARAM wParam, UINT id)
{
    return msg == WM_COMMAND && LOWORD(wParam) == id;
}

// The saved-and-restored member form of the handled flag: routing that a
// handler starts on the same object leaves the outer flag as it was.
class CKeepHandled {
public:
    explicit CKeepHandled(BOOL& flag) : flag(flag), saved(flag) {}
    ~CKeepHandled() { flag = saved; }

private:
    CKeepHandled(const CKeepHandled&);
    CKeepHandled& operator=(const CKeepHandled&);

    BOOL& flag;
    BOOL saved;
};
