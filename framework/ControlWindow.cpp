#include "framework/ControlWindow.h"

namespace trellwick {

CControlWindow::CControlWindow() : prevProc(DefWindowProcA)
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
    LONG_PTR previous = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk.Code()));
    if (previous == 0)
        return false;
    prevProc = reinterpret_cast<WNDPROC>(previous);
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
    if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(thunk.Code()))
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prevProc));
    else
        thunk.LeaveToWindow(window, prevProc);
    hwnd = 0;
    prevProc = DefWindowProcA;
    return window;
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
    LRESULT result = 0;
    if (control->RouteMessage(window, msg, wParam, lParam, result, 0))
        return result;
    if (msg != WM_NCDESTROY)
        return CallWindowProcA(previous, window, msg, wParam, lParam);

    // The last message: put the replaced procedure back unless the previous
    // procedure installed another one while it handled the message.
    HWND lastHwnd = control->hwnd;
    LONG_PTR before = GetWindowLongPtrA(lastHwnd, GWLP_WNDPROC);
    result = CallWindowProcA(control->prevProc, lastHwnd, WM_NCDESTROY, wParam, lParam);
    if (control->prevProc != DefWindowProcA && GetWindowLongPtrA(lastHwnd, GWLP_WNDPROC) == before)
        SetWindowLongPtrA(lastHwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->prevProc));
    control->hwnd = 0;
    control->OnLastMessage(lastHwnd);
    return result;
}

}  // namespace trellwick
