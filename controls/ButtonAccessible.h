#pragma once
/// \file
/// The screen-reader object of an owner-drawn button.
#include <windows.h>

#include "AccessibleProxy.h"
#include "../framework/TextCopy.h"

namespace trellwick {

/// What a screen reader learns of an owner-drawn button, which the standard
/// object cannot read: a push button (or the role given) named by a text of its
/// owner or, without one, by the label before it in the dialog, pressed and hot
/// as its state message (BM_GETSTATE) says, checked or mixed as BM_GETCHECK
/// says (BST_CHECKED, BST_INDETERMINATE) when its role is
/// ROLE_SYSTEM_CHECKBUTTON, and whose default action clicks it.
class CButtonAccessible : public CAccessibleProxy {
public:
    /// name: the owner's text that holds the name at each request, or null
    /// for the text of the label before the button (or, without one, the
    /// button's own text). role and defaultAction (a string literal) are
    /// answered as given. Null when the object or the standard object cannot
    /// be made.
    static CButtonAccessible* Create(HWND button, const CUniqueText* name, long role = ROLE_SYSTEM_PUSHBUTTON,
                                     const char* defaultAction = "Press");
    /// The same with a name held in UTF-16, heard whole in any code page.
    static CButtonAccessible* CreateW(HWND button, const CUniqueWideText* name, long role = ROLE_SYSTEM_PUSHBUTTON,
                                      const char* defaultAction = "Press");
    /// The message that the default action of a check button posts to the
    /// button, which answers it by moving its state on and clicking as a
    /// click would (the button layer's check-like kinds do); registered at
    /// the first call, and 0 only when it cannot be. A push button's default
    /// action tells the parent of a click itself.
    static UINT DefaultActionMessage();
    /// The same message once registered, else 0, without registering it: for
    /// a map, which cannot be sent it before a default action has posted it.
    static UINT PostedDefaultActionMessage();

private:
    CButtonAccessible(HWND button, const CUniqueText* name, const CUniqueWideText* wideName, long role,
                      const char* defaultAction);

    HRESULT OwnName(BSTR* result) override;
    HRESULT OwnState(VARIANT* state) override;
    HRESULT OwnDoDefaultAction() override;

    const CUniqueText* name;          // read only while connected
    const CUniqueWideText* wideName;  // the same, when the owner keeps it in UTF-16
};

/// The text of the static before the window among its siblings (in a dialog,
/// the label before it in the template), without mnemonic ampersands and a
/// closing colon; E_FAIL when there is no such label.
HRESULT NameOfLabelBefore(HWND window, BSTR* name);

}  // namespace trellwick
