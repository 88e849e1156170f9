#pragma once
/// \file
/// The pieces of a message map: small typed tests for the kinds of entries and
/// the runners that hand a message to a named handler, so that each entry of a
/// map stays one short line.
///
/// Every map has the one shape: after its map-id guard, a CKeepHandled of the
/// object's `handled` member, then one statement an entry,
///
///     if (IsPaintMessage(msg) && RunHandler(this, result, [&] { return HandlePaint(HDC(wParam)); }))
///         return TRUE;
///
/// and FALSE at the end. A handler takes the parts of the message it reads,
/// already taken apart, and returns the message result; a command handler
/// takes the notification code, the id and the control's window, and returns
/// nothing. A handler that only observes a message, or declines it, clears
/// `handled`: the message then goes on to the later entries and, past the
/// map, to the window's own procedure.
#include <windows.h>

namespace trellwick {

/// WM_COMMAND from the given id; the notification code is not compared.
inline bool IsCommand(UINT msg, WPARAM wParam, UINT id)
{
    return msg == WM_COMMAND && LOWORD(wParam) == id;
}

/// The mouse messages, WM_MOUSEFIRST to WM_XBUTTONDBLCLK.
inline bool IsMouseMessage(UINT msg)
{
    return msg >= WM_MOUSEFIRST && msg <= WM_XBUTTONDBLCLK;
}

/// WM_PAINT, or WM_PRINTCLIENT with its DC in wParam.
inline bool IsPaintMessage(UINT msg)
{
    return msg == WM_PAINT || msg == WM_PRINTCLIENT;
}

/// The point of a mouse message: signed client coordinates.
inline POINT PointOf(LPARAM lParam)
{
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return point;
}

/// The saved-and-restored member form of the handled flag: routing that a
/// handler starts on the same object leaves the outer flag as it was.
class CKeepHandled {
public:
    /// Saves flag, to be put back when the scope ends.
    explicit CKeepHandled(BOOL& flag) : flag(flag), saved(flag) {}
    /// Puts the saved flag back.
    ~CKeepHandled() { flag = saved; }

private:
    CKeepHandled(const CKeepHandled&);
    CKeepHandled& operator=(const CKeepHandled&);

    BOOL& flag;
    BOOL saved;
};

/// One map entry of the member form of the handled flag: preset the host's
/// `handled`, call the handler through handler() (a lambda that takes the
/// message apart and calls the named handler, which the compiler may then
/// inline), store what it returns as the result, and report whether the
/// handler left the flag set (the message is then handled).
template <class THost, class TCall>
bool RunHandler(THost* host, LRESULT& result, TCall handler)
{
    host->handled = TRUE;
    result = static_cast<LRESULT>(handler());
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

}  // namespace trellwick
