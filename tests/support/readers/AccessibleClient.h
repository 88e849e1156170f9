#pragma once
#include <windows.h>
#include <oleacc.h>

#include <string>

// COM for the life of the object, as a screen reader's thread has it.
class CComApartment {
public:
    CComApartment() : result(CoInitialize(NULL)) {}
    ~CComApartment()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
    HRESULT result;
};

// A window's client object as a screen reader gets it (AccessibleObjectFromWindow),
// read through the calls a screen reader makes. Each reading keeps the call's result.
class CAccessibleClient {
public:
    explicit CAccessibleClient(HWND window);
    ~CAccessibleClient();

    bool IsValid() const { return object != NULL; }
    long Role();   // -1 when the call fails
    long State();  // -1 when the call fails
    std::string Name();
    // The name as the object gives it, in UTF-16: whole in any code page.
    std::wstring NameW();
    std::string Value();
    std::string DefaultAction();
    RECT Location();  // in screen coordinates; empty when the call fails
    HRESULT DoDefaultAction();

    IAccessible* object;
    HRESULT last;  // of the latest call
};

// "<none>" for a null string, otherwise the text in the ANSI code page.
std::string FromBstr(BSTR text);
