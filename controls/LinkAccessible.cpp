#include "controls/LinkAccessible.h"

#include "controls/AccessibilityCalls.h"
#include "controls/LinkLabel.h"

namespace {

UINT activateMessage = 0;

const long ownStates = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED |
                       STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_LINKED | STATE_SYSTEM_TRAVERSED;

}  // namespace

CLinkAccessible::CLinkAccessible(CLinkLabel& label) : CAccessibleProxy(label.hwnd), label(label)
{
}

CLinkAccessible* CLinkAccessible::Create(CLinkLabel& label)
{
    if (!activateMessage)
        activateMessage = RegisterWindowMessageA("Trellwick.LinkLabel.Activate");
    CLinkAccessible* object = new CLinkAccessible(label);
    if (object && !object->Connect()) {
        object->Release();
        object = 0;
    }
    return object;
}

UINT CLinkAccessible::ActivateMessage()
{
    return activateMessage;
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accName(child, name);
    const char* text = label.DisplayText();
    int length = -1;
    if (label.linkStyle & LINKSTYLE_TAGGED) {
        const char *before, *after;
        int beforeLength, afterLength;
        label.SplitTaggedText(before, beforeLength, text, length, after, afterLength);
    }
    if (!text || length == 0)
        return CAccessibleProxy::get_accName(child, name);
    return AnsiToBstr(text, length, true, name);
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::get_accValue(VARIANT child, BSTR* value)
{
    // Only a label that opens its target through the shell has an address to tell.
    if (!IsConnected() || !IsSelf(child) || (label.linkStyle & LINKSTYLE_SEND_COMMAND) || !label.linkTarget)
        return CAccessibleProxy::get_accValue(child, value);
    return AnsiToBstr(label.linkTarget, -1, false, value);
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accRole(child, role);
    return AnswerNumber(role, ROLE_SYSTEM_LINK);
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accState(child, state);
    // The standard object tells visibility; the rest is the label's.
    const AccessibilityCalls* calls = LoadAccessibilityCalls();
    VARIANT standard;
    calls->variantInit(&standard);
    long bits = 0;
    if (SUCCEEDED(inner->get_accState(child, &standard)) && standard.vt == VT_I4)
        bits = standard.lVal & ~ownStates;
    calls->variantClear(&standard);
    bits |= STATE_SYSTEM_LINKED;
    if (IsWindowEnabled(label.hwnd))
        bits |= STATE_SYSTEM_FOCUSABLE;
    else
        bits |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == label.hwnd)
        bits |= STATE_SYSTEM_FOCUSED;
    if (label.visited)
        bits |= STATE_SYSTEM_TRAVERSED;
    return AnswerNumber(state, bits);
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::get_accDefaultAction(child, action);
    return AnsiToBstr("Jump", -1, false, action);
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::accLocation(long* left, long* top, long* width, long* height,
                                                       VARIANT child)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::accLocation(left, top, width, height, child);
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    RECT area = label.linkRect;
    MapWindowPoints(label.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    *left = area.left;
    *top = area.top;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CLinkAccessible::accDoDefaultAction(VARIANT child)
{
    if (!IsConnected() || !IsSelf(child))
        return CAccessibleProxy::accDoDefaultAction(child);
    // A disabled label takes no click either.
    if (!IsWindowEnabled(label.hwnd) || !activateMessage)
        return E_FAIL;
    return PostMessageA(label.hwnd, activateMessage, 0, 0) ? S_OK : E_FAIL;
}
