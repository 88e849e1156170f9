#pragma once
/// \file
/// The screen-reader object of a control with a value.
#include <windows.h>

#include "AccessibleProxy.h"
#include "../framework/TextCopy.h"

namespace trellwick {

/// What a screen reader learns of a control with a value that it paints
/// itself, which the standard object cannot read: a slider (or the role given)
/// named by the label before it in the dialog (or, without one, by its own
/// text), whose value is a text of its owner, and which is focusable while
/// enabled, focused while it has the focus and unavailable while disabled. The
/// owner tells of each change of the value with EVENT_OBJECT_VALUECHANGE
/// (CEnhancedControl::NotifyChange), and of enabling with
/// EVENT_OBJECT_STATECHANGE, as its ECK_FOCUSABLE kind does.
class CValueAccessible : public CAccessibleProxy {
public:
    /// value: the owner's text that holds the value at each request, in the
    /// interface language (as "3 of 5 stars"); read only while connected. Null
    /// when the object or the standard object cannot be made.
    static CValueAccessible* Create(HWND window, const CUniqueText* value, long role = ROLE_SYSTEM_SLIDER);

private:
    CValueAccessible(HWND window, const CUniqueText* value, long role);

    HRESULT OwnName(BSTR* result) override;
    HRESULT OwnValue(BSTR* result) override;
    HRESULT OwnState(VARIANT* state) override;

    const CUniqueText* value;  // read only while connected
};

}  // namespace trellwick
