#pragma once
#include "controls/AccessibleProxy.h"

class CLinkLabel;

// What a screen reader learns of a link label that paints itself: a link
// named by its link text, with its web address as value, "Jump" as default
// action, its state (linked, focusable, focused, traversed once visited,
// unavailable when disabled) and the link's area as location.
class CLinkAccessible : public CAccessibleProxy {
public:
    // Null when the object or the standard object cannot be made.
    static CLinkAccessible* Create(CLinkLabel& label);
    // The message that the default action posts to the label, so that a
    // client's call returns before whatever navigating starts; 0 until the
    // first object is made.
    static UINT ActivateMessage();

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;

private:
    explicit CLinkAccessible(CLinkLabel& label);

    CLinkLabel& label;  // read only while connected: the label retires the object before it goes
};
