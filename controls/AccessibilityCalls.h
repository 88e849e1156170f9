#pragma once
#include <windows.h>
#include <oleacc.h>

namespace trellwick {

// The Active Accessibility and OLE Automation calls of the accessible
// objects. They are loaded from the system folder at the first request for an
// object, so that a program that no screen reader asks never loads their
// libraries at start.
struct AccessibilityCalls {
    HRESULT(WINAPI* createStdAccessibleObject)(HWND window, LONG objectId, REFIID iid, void** object);
    LRESULT(WINAPI* lresultFromObject)(REFIID iid, WPARAM wParam, LPUNKNOWN object);
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR* text, UINT length);
    void(WINAPI* sysFreeString)(BSTR text);
    void(WINAPI* variantInit)(VARIANTARG* variant);
    HRESULT(WINAPI* variantClear)(VARIANTARG* variant);
};

// Null when a library or one of the calls is missing; loaded once, tried again after a failure.
const AccessibilityCalls* LoadAccessibilityCalls();

}  // namespace trellwick
