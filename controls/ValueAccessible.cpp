#include "controls/ValueAccessible.h"

#include "controls/ButtonAccessible.h"

namespace trellwick {

CValueAccessible::CValueAccessible(HWND window, const CUniqueText* value, long role)
    : CAccessibleProxy(window, role, NULL), value(value)
{
}

CValueAccessible* CValueAccessible::Create(HWND window, const CUniqueText* value, long role)
{
    return Connected(new CValueAccessible(window, value, role));
}

HRESULT CValueAccessible::OwnName(BSTR* result)
{
    return SUCCEEDED(NameOfLabelBefore(window, result)) ? S_OK : ASK_STANDARD_OBJECT;
}

HRESULT CValueAccessible::OwnValue(BSTR* result)
{
    if (!value || !value->Get())
        return ASK_STANDARD_OBJECT;
    return AnsiToBstr(value->Get(), -1, false, result);
}

HRESULT CValueAccessible::OwnState(VARIANT* state)
{
    // The standard object of a static knows neither that it takes the focus nor when it has it.
    long bits = StandardStateWithout(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_UNAVAILABLE);
    if (!IsWindowEnabled(window))
        bits |= STATE_SYSTEM_UNAVAILABLE;
    else
        bits |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window)
        bits |= STATE_SYSTEM_FOCUSED;
    return AnswerNumber(state, bits);
}

}  // namespace trellwick
