#include "framework/ControlWindow.h"

namespace trellwick {

namespace {

// The window procedure slot read and written in one form, so that a Unicode
// window stays Unicode and the addresses compared are the real ones.
LONG_PTR ProcedureOf(HWND window, bool unicode)
{
    return unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC) : GetWindowLongPtrA(window, GWLP_WNDPROC);
}

LONG_PTR SetProcedure(HWND window, bool unicode, LONG_PTR procedure)
{
    return unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, procedure)
                   : SetWindowLongPtrA(window, GWLP_WNDPROC, procedure);
}

}  // namespace

CControlWindow::CControlWindow() : prevProc(DefWindowProcA), unicode(false)
{
}

CControlWindow::~CControlWindow()
{
    Detach();
}

ObjectProcedure CControlWindow::TargetProcedure()
{
    return reinterpret_cast<ObjectProcedure>(ObjectWindowProc);
}

bool CControlWindow::AttachBySubclass(HWND control)
{
    if (hwnd || !thunk.IsAllocated())
        return false;
    thunk.Write(TargetProcedure(), static_cast<CWindowObject*>(this));
    const bool unicodeWindow = IsWindowUnicode(control) != FALSE;
    LONG_PTR previous = SetProcedure(control, unicodeWindow, reinterpret_cast<LONG_PTR>(thunk.Code()));
    if (previous == 0)
        return false;
    prevProc = reinterpret_cast<WNDPROC>(previous);
    unicode = unicodeWindow;
    hwnd = control;
    PrepareWindow();
    return true;
}

HWND CControlWindow::Detach()
{
    HWND window = hwnd;
    if (!window)
        return 0;
    OnDetach(window);
    if (ProcedureOf(window, unicode) == reinterpret_cast<LONG_PTR>(thunk.Code()))
        SetProcedure(window, unicode, reinterpret_cast<LONG_PTR>(prevProc));
    else
        thunk.LeaveToWindow(window, prevProc, unicode);
    hwnd = 0;
    prevProc = DefWindowProcA;
    unicode = false;
    return window;
}

LRESULT CControlWindow::CallPrevious(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (unicode)
        return CallWindowProcW(prevProc, window, msg, wParam, lParam);
    return CallWindowProcA(prevProc, window, msg, wParam, lParam);
}

void CControlWindow::OnDetach(HWND)
{
}

void CControlWindow::PrepareWindow()
{
}

LRESULT CALLBACK ObjectWindowProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CControlWindow* control = static_cast<CControlWindow*>(object);
    // Read first: a handler may detach the object, or let it go.
    const HWND window = control->hwnd;
    const WNDPROC previous = control->prevProc;
    const bool unicode = control->IsUnicodeSubclass();
    LRESULT result = 0;
    if (control->RouteMessage(window, msg, wParam, lParam, result, 0))
        return result;
    if (msg != WM_NCDESTROY)
        return unicode ? CallWindowProcW(previous, window, msg, wParam, lParam)
                       : CallWindowProcA(previous, window, msg, wParam, lParam);

    // The last message: put the replaced procedure back unless the previous
    // procedure installed another one while it handled the message.
    HWND lastHwnd = control->hwnd;
    LONG_PTR before = ProcedureOf(lastHwnd, unicode);
    result = control->CallPrevious(lastHwnd, WM_NCDESTROY, wParam, lParam);
    if (control->prevProc != DefWindowProcA && ProcedureOf(lastHwnd, unicode) == before)
        SetProcedure(lastHwnd, unicode, reinterpret_cast<LONG_PTR>(control->prevProc));
    control->hwnd = 0;
    control->OnLastMessage(lastHwnd);
    return result;
}

}  // namespace trellwick
