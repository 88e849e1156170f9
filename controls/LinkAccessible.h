#pragma once
#include "controls/AccessibleProxy.h"

namespace trellwick {

class CLinkLabel;

// What a screen reader learns of a link label that paints itself: a link
// named by its link text, with its web address as value, "Jump" as default
// action, its state (linked, focusable, focused, traversed once visited,
// unavailable when disabled) and the link's area as location.
class CLinkAccessible : public CAccessibleProxy {
public:
    // Null when the object or the standard object cannot be made.
    static CLinkAccessible* Create(const CLinkLabel& label);
    // The message that the default action posts to the label, so that a
    // client's call returns before whatever navigating starts; 0 until the
    // first object is made.
    static UINT ActivateMessage();

private:
    explicit CLinkAccessible(const CLinkLabel& label);

    HRESULT OwnName(BSTR* name) override;
    HRESULT OwnValue(BSTR* value) override;
    HRESULT OwnState(VARIANT* state) override;
    HRESULT OwnLocation(long* left, long* top, long* width, long* height) override;
    HRESULT OwnDoDefaultAction() override;

    const CLinkLabel& label;  // read only while connected: the label retires the object before it goes
};

}  // namespace trellwick
