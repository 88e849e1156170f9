#include "controls/ButtonAccessible.h"

namespace trellwick {

namespace {

UINT defaultActionMessage = 0;

// Statics of these types show their text; the others show a picture or a frame.
bool IsTextType(LONG type)
{
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

}  // namespace

// The role is stated, not left to the standard object: some platforms' objects
// call every button a client area.
CButtonAccessible::CButtonAccessible(HWND button, const CUniqueText* name, const CUniqueWideText* wideName,
                                     long role, const char* defaultAction)
    : CAccessibleProxy(button, role, defaultAction), name(name), wideName(wideName)
{
}

CButtonAccessible* CButtonAccessible::Create(HWND button, const CUniqueText* name, long role,
                                             const char* defaultAction)
{
    return Connected(new CButtonAccessible(button, name, NULL, role, defaultAction));
}

CButtonAccessible* CButtonAccessible::CreateW(HWND button, const CUniqueWideText* name, long role,
                                              const char* defaultAction)
{
    return Connected(new CButtonAccessible(button, NULL, name, role, defaultAction));
}

UINT CButtonAccessible::DefaultActionMessage()
{
    if (!defaultActionMessage)
        defaultActionMessage = RegisterWindowMessageA("Trellwick.Button.DefaultAction");
    return defaultActionMessage;
}

UINT CButtonAccessible::PostedDefaultActionMessage()
{
    return defaultActionMessage;
}

HRESULT CButtonAccessible::OwnName(BSTR* result)
{
    if (wideName) {
        if (!wideName->Get())
            return ASK_STANDARD_OBJECT;
        return WideToBstr(wideName->Get(), -1, false, result);
    }
    if (!name && SUCCEEDED(NameOfLabelBefore(window, result)))
        return S_OK;
    if (!name || !name->Get())
        return ASK_STANDARD_OBJECT;
    return AnsiToBstr(name->Get(), -1, false, result);
}

HRESULT CButtonAccessible::OwnState(VARIANT* state)
{
    // An owner-drawn button's look is its own: the standard object may not know it.
    long bits = StandardStateWithout(STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_CHECKED |
                                     STATE_SYSTEM_MIXED);
    const LRESULT look = SendMessageA(window, BM_GETSTATE, 0, 0);
    if (look & BST_PUSHED)
        bits |= STATE_SYSTEM_PRESSED;
    if (look & BST_HOT)
        bits |= STATE_SYSTEM_HOTTRACKED;
    if (role == ROLE_SYSTEM_CHECKBUTTON) {
        const LRESULT check = SendMessageA(window, BM_GETCHECK, 0, 0);
        if (check == BST_CHECKED)
            bits |= STATE_SYSTEM_CHECKED;
        else if (check == BST_INDETERMINATE)
            bits |= STATE_SYSTEM_MIXED;
    }
    return AnswerNumber(state, bits);
}

HRESULT CButtonAccessible::OwnDoDefaultAction()
{
    if (!IsWindowEnabled(window))
        return E_FAIL;
    // A check button flips before its parent hears of the click: the button does both.
    if (role == ROLE_SYSTEM_CHECKBUTTON)
        return PostMessageA(window, DefaultActionMessage(), 0, 0) ? S_OK : E_FAIL;
    // The parent is told as the button's own click tells it: BM_CLICK may fail
    // while the dialog is inactive, and a screen reader's program is active.
    // Posted, so that the client's call returns before whatever the click starts.
    HWND parent = GetParent(window);
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED);
    return parent && PostMessageA(parent, WM_COMMAND, command, reinterpret_cast<LPARAM>(window)) ? S_OK : E_FAIL;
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
    // In UTF-16, as the static holds it: whole in any code page.
    CUniqueWideText text;
    if (!CopyWindowTextW(label, text))
        return E_FAIL;  // no text, or no room for it
    int got = lstrlenW(text.Get());
    if (got > 0 && text.Get()[got - 1] == L':')
        --got;
    return got > 0 ? WideToBstr(text.Get(), got, !(style & SS_NOPREFIX), name) : E_FAIL;
}

}  // namespace trellwick
