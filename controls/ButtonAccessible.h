#pragma once
#include "controls/AccessibleProxy.h"
#include "framework/TextCopy.h"

// What a screen reader learns of an image button, which has no text of its
// own: a push button named by a text of its owner or, without one, by the
// label before it in the dialog, pressed and hot as its state message
// (BM_GETSTATE) says, whose default action "Press" clicks it.
class CButtonAccessible : public CAccessibleProxy {
public:
    // name: the owner's text that holds the name at each request, or null
    // for the text of the label before the button. Null when the object or
    // the standard object cannot be made.
    static CButtonAccessible* Create(HWND button, const CUniqueText* name);

private:
    CButtonAccessible(HWND button, const CUniqueText* name);

    HRESULT OwnName(BSTR* result) override;
    HRESULT OwnState(VARIANT* state) override;
    HRESULT OwnDoDefaultAction() override;

    const CUniqueText* name;  // read only while connected
};

// The text of the static before the window among its siblings (in a dialog,
// the label before it in the template), without mnemonic ampersands and a
// closing colon; E_FAIL when there is no such label.
HRESULT NameOfLabelBefore(HWND window, BSTR* name);
