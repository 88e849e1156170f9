#include "tests/support/standins/UiStateStandIn.h"

#include <map>

#include "harness/ImportHook.h"

namespace {

struct Served {
    WNDPROC previous;
    WORD flags;
};
// Served windows stay served until they go, which may be after the stand-in.
std::map<HWND, Served> served;
LRESULT(WINAPI* realDefWindowProcA)(HWND, UINT, WPARAM, LPARAM) = DefWindowProcA;
bool hooked;

LRESULT WINAPI KeepingDefWindowProcA(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto found = served.find(window);
    if (msg == WM_UPDATEUISTATE && found != served.end()) {
        if (LOWORD(wParam) == UIS_SET)
            found->second.flags |= HIWORD(wParam);
        else if (LOWORD(wParam) == UIS_CLEAR)
            found->second.flags &= ~HIWORD(wParam);
    }
    return realDefWindowProcA(window, msg, wParam, lParam);
}

LRESULT CALLBACK ServedProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const auto found = served.find(window);
    if (found == served.end())
        return realDefWindowProcA(window, msg, wParam, lParam);
    const WNDPROC previous = found->second.previous;
    if (msg == WM_QUERYUISTATE)
        return found->second.flags;
    if (msg == WM_NCDESTROY)
        served.erase(found);
    return CallWindowProcA(previous, window, msg, wParam, lParam);
}

}  // namespace

CUiStateStandIn::CUiStateStandIn()
{
    void* original = HookImport("user32.dll", "DefWindowProcA", reinterpret_cast<void*>(KeepingDefWindowProcA));
    hooked = original != NULL;
    if (hooked)
        realDefWindowProcA = reinterpret_cast<LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM)>(original);
}

CUiStateStandIn::~CUiStateStandIn()
{
    if (hooked)
        HookImport("user32.dll", "DefWindowProcA", reinterpret_cast<void*>(realDefWindowProcA));
    hooked = false;
}

bool CUiStateStandIn::IsReady() const
{
    return hooked;
}

bool CUiStateStandIn::Serve(HWND window, WORD flags)
{
    if (!hooked || !IsWindow(window))
        return false;
    Served entry = {NULL, flags};
    served[window] = entry;
    served[window].previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ServedProc)));
    return served[window].previous != NULL;
}

void CUiStateStandIn::Update(HWND window, WORD action, WORD flags)
{
    SendMessageA(window, WM_UPDATEUISTATE, MAKEWPARAM(action, flags), 0);
}
