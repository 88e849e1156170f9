#include "framework/ControlWindow.h"

CControlWindow::CControlWindow() : prevProc(DefWindowProcA)
{
}

ObjectProcedure CControlWindow::TargetProcedure()
{
    return reinterpret_cast<ObjectProcedure>(ObjectWindowProc);
}

bool CControlWindow::AttachBySubclass(HWND control)
{
    if (!thunk.IsAllocated())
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

void CControlWindow::PrepareWindow()
{
}

LRESULT CALLBACK ObjectWindowProc(CWindowObject* object, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CControlWindow* control = static_cast<CControlWindow*>(object);
    LRESULT result = 0;
    if (control->RouteMessage(control->hwnd, msg, wParam, lParam, result, 0))
        return result;
    if (msg != WM_NCDESTROY)
        return CallWindowProcA(control->prevProc, control->hwnd, msg, wParam, lParam);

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
