#pragma once
#include <windows.h>

// Small typed tests for the kinds of message-map entries, so that each entry
// of a map stays one short line.

// WM_COMMAND from the given id; the notification code is not compared.
inline bool IsCommand(UINT msg, WPARAM wParam, UINT id)
{
    return msg == WM_COMMAND && LOWORD(wParam) == id;
}

// A notification message (WM_NOTIFY or its reflected number) with the given code.
inline bool IsNotify(UINT msg, LPARAM lParam, UINT notifyMsg, UINT code)
{
    return msg == notifyMsg && lParam != 0 && reinterpret_cast<const NMHDR*>(lParam)->code == code;
}

inline bool IsInRange(UINT msg, UINT first, UINT last)
{
    return msg >= first && msg <= last;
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

// Runs a reference-form handler with a flag preset to true; true when the
// handler left it set. The handler's return value is the result either way.
template <class T>
bool RunHandler(T* object, LRESULT (T::*handler)(UINT, WPARAM, LPARAM, BOOL&), UINT msg, WPARAM wParam,
                LPARAM lParam, LRESULT& result)
{
    BOOL handled = TRUE;
    result = (object->*handler)(msg, wParam, lParam, handled);
    return handled != FALSE;
}
