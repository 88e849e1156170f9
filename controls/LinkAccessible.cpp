/*
 * Answers a screen reader from the label's state at the time of the call, and leaves the rest to
 * the standard object. Create registers the activation message before making an object, so the
 * number is known before a client can ask for the default action. That action only posts the
 * message; the label's RouteMessage recognises it through ActivateMessage and navigates.
 */
#include "controls/LinkAccessible.h"

#include "controls/LinkLabel.h"

namespace trellwick {

namespace {

UINT activateMessage = 0;

// Read-only is in this mask but OwnState never sets it again, so the link is not reported as
// read-only.
const long ownStates = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED |
                       STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_LINKED | STATE_SYSTEM_TRAVERSED;

}  // namespace

CLinkAccessible::CLinkAccessible(const CLinkLabel& label)
    : CAccessibleProxy(label.hwnd, ROLE_SYSTEM_LINK, "Jump"), label(label)
{
}

CLinkAccessible* CLinkAccessible::Create(const CLinkLabel& label)
{
    if (!activateMessage)
        activateMessage = RegisterWindowMessageA("Trellwick.LinkLabel.Activate");
    return Connected(new CLinkAccessible(label));
}

UINT CLinkAccessible::ActivateMessage()
{
    return activateMessage;
}

HRESULT CLinkAccessible::OwnName(BSTR* name)
{
    const wchar_t* text = label.ShownText();
    // -1 takes the text up to its terminator; a tagged link stops at its closing tag, so "See
    // <A>home</A>" needs length 4.
    int length = -1;
    if (label.LinkStyle() & LINKSTYLE_TAGGED) {
        const TaggedTextW parts = SplitTaggedText(text);
        text = parts.link;
        length = parts.linkLength;
    }
    if (!text || length == 0)
        return ASK_STANDARD_OBJECT;
    return WideToBstr(text, length, true, name);
}

HRESULT CLinkAccessible::OwnValue(BSTR* value)
{
    // Only a label that opens its target through the shell has an address to tell.
    if ((label.LinkStyle() & LINKSTYLE_SEND_COMMAND) || !label.LinkTarget())
        return ASK_STANDARD_OBJECT;
    return AnsiToBstr(label.LinkTarget(), -1, false, value);
}

HRESULT CLinkAccessible::OwnState(VARIANT* state)
{
    // The standard object tells visibility; the rest is the label's.
    long bits = StandardStateWithout(ownStates) | STATE_SYSTEM_LINKED;
    if (IsWindowEnabled(label.hwnd))
        bits |= STATE_SYSTEM_FOCUSABLE;
    else
        bits |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == label.hwnd)
        bits |= STATE_SYSTEM_FOCUSED;
    if (label.IsVisited())
        bits |= STATE_SYSTEM_TRAVERSED;
    return AnswerNumber(state, bits);
}

HRESULT CLinkAccessible::OwnLocation(long* left, long* top, long* width, long* height)
{
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    RECT area = label.LinkRect();
    // Mapped as a pair of points, the rectangle keeps left below right even in a mirrored window,
    // so the width stays positive.
    MapWindowPoints(label.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    *left = area.left;
    *top = area.top;
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return S_OK;
}

// A failed registration leaves the number 0, which is WM_NULL: posting that would report success
// and open nothing.
HRESULT CLinkAccessible::OwnDoDefaultAction()
{
    // A disabled label takes no click either.
    if (!IsWindowEnabled(label.hwnd) || !activateMessage)
        return E_FAIL;
    return PostMessageA(label.hwnd, activateMessage, 0, 0) ? S_OK : E_FAIL;
}

}  // namespace trellwick
