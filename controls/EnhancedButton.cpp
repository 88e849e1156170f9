#include "controls/EnhancedButton.h"

#include "controls/ButtonAccessible.h"
#include "controls/FocusCues.h"
#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/DrawAnsiText.h"
#include "framework/Handles.h"
#include "framework/MessageMap.h"
#include "framework/TextCopy.h"

namespace trellwick {

CEnhancedButton::CEnhancedButton(DWORD buttonStyle)
    : CEnhancedControl(ECK_FOCUSABLE), pressed(0), checkState(BST_UNCHECKED), setUpType(BS_OWNERDRAW),
      buttonStyle(buttonStyle)
{
}

CEnhancedButton::~CEnhancedButton()
{
    Detach();
}

void CEnhancedButton::OnDetach(HWND window)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW && setUpType != BS_OWNERDRAW) {
        LONG type = static_cast<LONG>(setUpType);
        // Drawn by the button again; the default one of its dialog shows as such.
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            type = IsDialogDefault(window) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SetWindowLongA(window, GWL_STYLE, (style & ~BS_TYPEMASK) | type);
    }
    setUpType = BS_OWNERDRAW;
    CEnhancedControl::OnDetach(window);
}

BOOL CEnhancedButton::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (CEnhancedControl::RouteMessage(hwnd, msg, wParam, lParam, result, mapId))
        return TRUE;
    if (!buttonStyle)
        return FALSE;
    if (msg == WM_LBUTTONDBLCLK && (buttonStyle & EBS_DOUBLE_CLICK_PRESSES) && !(buttonStyle & EBS_PRESSED_LOOK) &&
        RunHandler(this, result, [&] { return HandleDoubleClick(wParam, lParam); }))
        return TRUE;
    if (!(buttonStyle & EBS_CHECK_LIKE))
        return RoutePress(msg, wParam, lParam, result);
    if ((msg == WM_LBUTTONUP || (msg == WM_KEYUP && wParam == VK_SPACE)) &&
        RunHandler(this, result, [&] { return HandleRelease(msg, lParam); }))
        return TRUE;
    if (msg == BM_GETCHECK && RunHandler(this, result, [&] { return static_cast<LRESULT>(checkState); }))
        return TRUE;
    if (msg == BM_SETCHECK && RunHandler(this, result, [&] { return HandleSetCheck(wParam); }))
        return TRUE;
    if (msg == BM_GETSTATE && RunHandler(this, result, [&] { return HandleGetState(); }))
        return TRUE;
    if (msg != 0 && msg == CButtonAccessible::PostedDefaultActionMessage() &&
        RunHandler(this, result, [&] { return HandleDefaultAction(); }))
        return TRUE;
    return RoutePress(msg, wParam, lParam, result);
}

void CEnhancedButton::PrepareWindow()
{
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW) {
        setUpType = static_cast<DWORD>(style & BS_TYPEMASK);  // given back at detaching
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    }
    toolTip.Create(hwnd);
}

CAccessibleProxy* CEnhancedButton::MakeAccessible()
{
    if (buttonStyle & EBS_CHECK_LIKE)
        return CButtonAccessible::Create(hwnd, NULL, ROLE_SYSTEM_CHECKBUTTON, "Toggle");
    return CButtonAccessible::Create(hwnd, NULL);
}

LRESULT CEnhancedButton::HandleDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // As a press, the button's own procedure takes the focus and the capture
    // and clicks at the release.
    return CallPrevious(hwnd, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CEnhancedButton::HandleRelease(UINT msg, LPARAM lParam)
{
    // The button's own procedure clicks at this release when it shows the
    // button pushed, and for the mouse when the release is inside it.
    const bool pushed = (CallPrevious(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    RECT client;
    GetClientRect(hwnd, &client);
    if (pushed && GetCapture() == hwnd && (msg == WM_KEYUP || PtInRect(&client, PointOf(lParam))))
        MoveCheckOn();
    handled = FALSE;  // the button's own procedure releases and clicks
    return 0;
}

LRESULT CEnhancedButton::HandleSetCheck(WPARAM state)
{
    SetCheckState(static_cast<UINT>(state));
    return 0;
}

LRESULT CEnhancedButton::HandleGetState()
{
    LRESULT state = CallPrevious(hwnd, BM_GETSTATE, 0, 0);
    // The pushed and hot looks are the button's own when it keeps one.
    if (buttonStyle & (EBS_PRESSED_LOOK | EBS_TRACK_HOVER)) {
        state &= ~static_cast<LRESULT>(BST_PUSHED | BST_HOT);
        state |= (pressed ? BST_PUSHED : 0) | (IsHovering() ? BST_HOT : 0);
    }
    // The low bits are the check state, as a check box's are.
    if (buttonStyle & EBS_CHECK_LIKE)
        state = (state & ~static_cast<LRESULT>(3)) | checkState;
    return state;
}

LRESULT CEnhancedButton::HandleDefaultAction()
{
    if (IsWindowEnabled(hwnd)) {
        MoveCheckOn();
        SendClick();
    }
    return 0;
}

void CEnhancedButton::MoveCheckOn()
{
    if (checkState == BST_UNCHECKED)
        SetCheckState(BST_CHECKED);
    else
        SetCheckState(checkState == BST_CHECKED && (buttonStyle & EBS_THREE_STATE) == EBS_THREE_STATE
                          ? BST_INDETERMINATE
                          : BST_UNCHECKED);
}

void CEnhancedButton::SetCheckState(UINT state)
{
    const UINT last = (buttonStyle & EBS_THREE_STATE) == EBS_THREE_STATE ? BST_INDETERMINATE : BST_CHECKED;
    if (state > last)
        state = last;
    if (state == checkState)
        return;
    checkState = state;
    if (hwnd)
        StateChanged();
}

void CEnhancedButton::SetPressed(bool on)
{
    if ((pressed != 0) == on)
        return;
    pressed = on ? 1 : 0;
    StateChanged();
}

void CEnhancedButton::SendClick()
{
    NotifyParent(BN_CLICKED);
}

void CEnhancedButton::FillFace(HDC dc) const
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, ModeBrush(COLOR_BTNFACE));
}

RECT CEnhancedButton::PicturePlace(int width, int height) const
{
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT dpi = WindowDpi(hwnd);
    int high = ScaleToDpi(height, dpi);
    int wide = ScaleToDpi(width, dpi);
    if (high > client.bottom && high > 0) {
        wide = MulDiv(wide, client.bottom, high);
        high = client.bottom;
    }
    const int top = (client.bottom - high) / 2;
    RECT place = {0, top, wide, top + high};
    return place;
}

void CEnhancedButton::PaintCaption(HDC dc, const RECT& picture) const
{
    // In UTF-16, as the button holds it: whole in any code page.
    CUniqueWideText text;
    if (!CopyWindowTextW(hwnd, text) || !text.Get()[0])
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    RECT line = client;
    line.left = picture.right + ScaleToDpi(6, WindowDpi(hwnd));
    CSelectObject font(dc, reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ModeColour(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ReadingOrderOf(hwnd);
    DrawTextW(dc, text.Get(), -1, &line, format);
    if (ShowsFocusRect()) {
        // Around the text alone, as a check box draws it.
        line.top = 0;
        DrawTextW(dc, text.Get(), -1, &line, format | DT_CALCRECT);
        OffsetRect(&line, 0, (client.bottom - line.bottom) / 2);
        InflateRect(&line, 2, 1);
        DrawFocusRect(dc, &line);
    }
}

}  // namespace trellwick
