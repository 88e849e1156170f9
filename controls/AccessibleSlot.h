#pragma once
/// \file
/// A control's screen-reader object, kept the same way by every control.
#include <windows.h>

namespace trellwick {

class CAccessibleProxy;

/// True when a WM_GETOBJECT asks for the client area's object. The id is a
/// 32-bit value, however wide lParam is.
inline bool IsClientObjectRequest(LPARAM lParam)
{
    return static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT);
}

/// A control's screen-reader object: made at the first request for the client
/// area's object, answered from then on, and retired with the window (the
/// control calls Retire from OnLastMessage) or with the control.
class CAccessibleSlot {
public:
    /// An empty slot.
    CAccessibleSlot() : object(0) {}
    /// Retires the object when the window has not.
    ~CAccessibleSlot();

    /// The answer to a WM_GETOBJECT, with the object that make() returns made
    /// at the first request. False for a request that is not for the client
    /// area, or when no object can be made: the control's own procedure
    /// answers those.
    template <class TMake>
    bool Answer(WPARAM wParam, LPARAM lParam, TMake make, LRESULT& result)
    {
        if (!IsClientObjectRequest(lParam))
            return false;
        if (!object)
            object = make();
        return object && AnswerWithObject(wParam, result);
    }

    /// Whether the object has been made and not yet retired.
    bool IsMade() const { return object != 0; }

    /// Cuts every client off and drops the control's reference.
    void Retire();

private:
    CAccessibleSlot(const CAccessibleSlot&);
    CAccessibleSlot& operator=(const CAccessibleSlot&);

    bool AnswerWithObject(WPARAM wParam, LRESULT& result);

    CAccessibleProxy* object;  // one reference, until retired
};

}  // namespace trellwick
