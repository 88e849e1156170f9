#pragma once
/// \file
/// Small typed tests for the kinds of message-map entries, so that each entry
/// of a map stays one short line.
#include <windows.h>

/// WM_COMMAND from the given id; the notification code is not compared.
inline bool IsCommand(UINT msg, WPARAM wParam, UINT id)
{
    return msg == WM_COMMAND && LOWORD(wParam) == id;
}

/// The saved-and-restored member form of the handled flag: routing that a
/// handler starts on the same object leaves the outer flag as it was.
class CKeepHandled {
public:
    /// Saves flag, to be put back when the scope ends.
    explicit CKeepHandled(BOOL& flag) : flag(flag), saved(flag) {}
    ~CKeepHandled() { flag = saved; }

private:
    CKeepHandled(const CKeepHandled&);
    CKeepHandled& operator=(const CKeepHandled&);

    BOOL& flag;
    BOOL saved;
};

/// One map entry of the member form of the handled flag: preset the host's
/// `handled`, run the handler, store what it returns as the result, and report
/// whether the handler left the flag set (the message is then handled).
template <class THost, class TResult, class... TParams, class... TArgs>
bool RunHandler(THost* host, LRESULT& result, TResult (THost::*handler)(TParams...), TArgs... args)
{
    host->handled = TRUE;
    result = static_cast<LRESULT>((host->*handler)(args...));
    return host->handled != FALSE;
}

/// The same for a command handler, which takes the notification code, the id
/// and the control's window, and returns nothing: the result is then 0.
template <class THost>
bool RunCommandHandler(THost* host, LRESULT& result, void (THost::*handler)(UINT, int, HWND), WPARAM wParam,
                       LPARAM lParam)
{
    host->handled = TRUE;
    (host->*handler)(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    result = 0;
    return host->handled != FALSE;
}
