#include "framework/Reflection.h"

#include "framework/WindowObject.h"

namespace trellwick {

namespace {

HWND ChildOfItemRecord(HWND parent, UINT controlId)
{
    return GetDlgItem(parent, static_cast<int>(controlId));
}

// The child a reflected message goes to, or null when the message is not
// reflected. Records at lParam are read only when lParam is not null.
HWND ReflectionTarget(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<HWND>(lParam);
    switch (msg) {
    case WM_COMMAND:  // a null lParam is a menu or an accelerator
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : NULL;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
            return reinterpret_cast<HWND>(lParam);
        return GetDlgItem(parent, HIWORD(wParam));
    }
    // The owner-draw messages carry 0 in wParam for a menu.
    if (wParam == 0 || lParam == 0)
        return NULL;
    // The test above must come first, since each case reads a record through lParam. Only
    // WM_DRAWITEM takes the handle from its record; the others look the child up by control id.
    switch (msg) {
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_MEASUREITEM:
        return ChildOfItemRecord(parent, reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID);
    case WM_DELETEITEM:
        return ChildOfItemRecord(parent, reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->CtlID);
    case WM_COMPAREITEM:
        return ChildOfItemRecord(parent, reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->CtlID);
    }
    return NULL;
}

bool IsReflectedNumber(UINT msg)
{
    if (msg < REFLECT_BASE)
        return false;
    // Subtracting a larger base would wrap round in a UINT, hence the test above. For example,
    // 0x2111 gives 0x0111, WM_COMMAND.
    const UINT plain = msg - REFLECT_BASE;
    return (plain >= WM_DRAWITEM && plain <= WM_CHARTOITEM) || plain == WM_COMPAREITEM || plain == WM_NOTIFY ||
           plain == WM_COMMAND || plain == WM_HSCROLL || plain == WM_VSCROLL ||
           (plain >= WM_CTLCOLORMSGBOX && plain <= WM_CTLCOLORSTATIC) || plain == WM_PARENTNOTIFY;
}

}  // namespace

bool ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND child = ReflectionTarget(parent, msg, wParam, lParam);
    if (!child)
        return false;
    result = SendMessageA(child, msg + REFLECT_BASE, wParam, lParam);
    return true;
}

LRESULT CWindowObject::ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    LRESULT result = 0;
    if (!ReflectNotification(hwnd, msg, wParam, lParam, result))
        handled = FALSE;
    return result;
}

bool AnswerReflectedDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!IsReflectedNumber(msg))
        return false;
    result = DefWindowProcA(hwnd, msg - REFLECT_BASE, wParam, lParam);
    return true;
}

}  // namespace trellwick
