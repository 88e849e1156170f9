#include "tests/support/readers/AccessibleClient.h"

namespace {

VARIANT Self()
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

}  // namespace

std::string FromBstr(BSTR text)
{
    if (!text)
        return "<none>";
    char ansi[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof(ansi) - 1, NULL, NULL);
    return ansi;
}

CAccessibleClient::CAccessibleClient(HWND window) : object(NULL)
{
    void* found = NULL;
    last = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), &found);
    object = SUCCEEDED(last) ? static_cast<IAccessible*>(found) : NULL;
}

CAccessibleClient::~CAccessibleClient()
{
    if (object)
        object->Release();
}

long CAccessibleClient::Role()
{
    VARIANT role;
    VariantInit(&role);
    last = object->get_accRole(Self(), &role);
    const long answer = last == S_OK && role.vt == VT_I4 ? role.lVal : -1;
    VariantClear(&role);
    return answer;
}

long CAccessibleClient::State()
{
    VARIANT state;
    VariantInit(&state);
    last = object->get_accState(Self(), &state);
    const long answer = last == S_OK && state.vt == VT_I4 ? state.lVal : -1;
    VariantClear(&state);
    return answer;
}

std::string CAccessibleClient::Name()
{
    BSTR text = NULL;
    last = object->get_accName(Self(), &text);
    std::string answer = FromBstr(text);
    SysFreeString(text);
    return answer;
}

std::wstring CAccessibleClient::NameW()
{
    BSTR text = NULL;
    last = object->get_accName(Self(), &text);
    std::wstring answer = text ? std::wstring(text, SysStringLen(text)) : L"<none>";
    SysFreeString(text);
    return answer;
}

std::string CAccessibleClient::Value()
{
    BSTR text = NULL;
    last = object->get_accValue(Self(), &text);
    std::string answer = FromBstr(text);
    SysFreeString(text);
    return answer;
}

std::string CAccessibleClient::DefaultAction()
{
    BSTR text = NULL;
    last = object->get_accDefaultAction(Self(), &text);
    std::string answer = FromBstr(text);
    SysFreeString(text);
    return answer;
}

RECT CAccessibleClient::Location()
{
    long left = 0, top = 0, width = 0, height = 0;
    last = object->accLocation(&left, &top, &width, &height, Self());
    RECT area = {0, 0, 0, 0};
    if (last == S_OK)
        SetRect(&area, left, top, left + width, top + height);
    return area;
}

HRESULT CAccessibleClient::DoDefaultAction()
{
    return last = object->accDoDefaultAction(Self());
}
