#include "controls/ButtonAccessible.h"

#include "framework/Memory.h"

namespace {

// Statics of these types show their text; the others show a picture or a frame.
bool IsTextType(LONG type)
{
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

}  // namespace

CButtonAccessible::CButtonAccessible(HWND button, char* const* name) : CAccessibleProxy(button), name(name)
{
}

CButtonAccessible* CButtonAccessible::Create(HWND button, char* const* name)
{
    CButtonAccessible* object = new CButtonAccessible(button, name);
    if (object && !object->Connect()) {
        object->Release();
        object = 0;
    }
    return object;
}

HRESULT STDMETHODCALLTYPE CButtonAccessible::get_accName(VARIANT child, BSTR* result)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accName(child, result);
    if (!name && SUCCEEDED(NameOfLabelBefore(window, result)))
        return S_OK;
    if (!name || !*name)
        return CAccessibleProxy::get_accName(child, result);
    return AnsiToBstr(*name, -1, false, result);
}

HRESULT STDMETHODCALLTYPE CButtonAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    // Stated, not left to the standard object: some platforms' objects call every button a client area.
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accRole(child, role);
    return AnswerNumber(role, ROLE_SYSTEM_PUSHBUTTON);
}

HRESULT STDMETHODCALLTYPE CButtonAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accDefaultAction(child, action);
    return AnsiToBstr("Press", -1, false, action);
}

HRESULT STDMETHODCALLTYPE CButtonAccessible::accDoDefaultAction(VARIANT child)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::accDoDefaultAction(child);
    if (!IsWindowEnabled(window))
        return E_FAIL;
    // Posted, so that the client's call returns before whatever the click starts.
    return PostMessageA(window, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
}

HRESULT NameOfLabelBefore(HWND window, BSTR* name)
{
    if (!name)
        return E_INVALIDARG;
    *name = NULL;
    HWND label = GetWindow(window, GW_HWNDPREV);
    char className[8];
    if (!label || !GetClassNameA(label, className, sizeof(className)) || lstrcmpiA(className, "static") != 0)
        return E_FAIL;
    const LONG style = GetWindowLongA(label, GWL_STYLE);
    if (!IsTextType(style & SS_TYPEMASK))
        return E_FAIL;
    const int length = GetWindowTextLengthA(label);
    if (length <= 0)
        return E_FAIL;
    char* text = static_cast<char*>(MemRealloc(NULL, length + 1));
    if (!text)
        return E_OUTOFMEMORY;
    int got = GetWindowTextA(label, text, length + 1);
    if (got > 0 && text[got - 1] == ':')
        --got;
    HRESULT answer = got > 0 ? AnsiToBstr(text, got, !(style & SS_NOPREFIX), name) : E_FAIL;
    MemFree(text);
    return answer;
}
