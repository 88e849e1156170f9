#include "controls/EnhancedButton.h"

#include "controls/ButtonAccessible.h"
#include "controls/FocusCues.h"
#include "framework/MessageMap.h"

CEnhancedButton::CEnhancedButton(DWORD buttonStyle)
    : hovering(0), focused(0), pressed(0), checked(0), buttonStyle(buttonStyle)
{
}

BOOL CEnhancedButton::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (CEnhancedControl::RouteMessage(hwnd, msg, wParam, lParam, result, mapId))
        return TRUE;
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS) &&
        RunHandler(this, result, [&] { return HandleFocus(msg == WM_SETFOCUS); }))
        return TRUE;
    if (msg == WM_ENABLE && RunHandler(this, result, [&] { return HandleEnable(); }))
        return TRUE;
    if (msg == WM_UPDATEUISTATE && RunHandler(this, result, [&] { return HandleUpdateUiState(wParam, lParam); }))
        return TRUE;
    if (!buttonStyle)
        return FALSE;
    if (msg == WM_LBUTTONDBLCLK && (buttonStyle & EBS_DOUBLE_CLICK_PRESSES) &&
        RunHandler(this, result, [&] { return HandleDoubleClick(wParam, lParam); }))
        return TRUE;
    if (!(buttonStyle & EBS_CHECK_LIKE))
        return FALSE;
    if ((msg == WM_LBUTTONUP || (msg == WM_KEYUP && wParam == VK_SPACE)) &&
        RunHandler(this, result, [&] { return HandleRelease(msg, lParam); }))
        return TRUE;
    if (msg == BM_GETCHECK && RunHandler(this, result, [&] { return checked ? BST_CHECKED : BST_UNCHECKED; }))
        return TRUE;
    if (msg == BM_SETCHECK && RunHandler(this, result, [&] { return HandleSetCheck(wParam); }))
        return TRUE;
    if (msg == BM_GETSTATE && RunHandler(this, result, [&] { return HandleGetState(); }))
        return TRUE;
    if (msg != 0 && msg == CButtonAccessible::DefaultActionMessage() &&
        RunHandler(this, result, [&] { return HandleDefaultAction(); }))
        return TRUE;
    return FALSE;
}

void CEnhancedButton::PrepareWindow()
{
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW)
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    toolTip.Create(hwnd);
}

CAccessibleProxy* CEnhancedButton::MakeAccessible()
{
    if (buttonStyle & EBS_CHECK_LIKE)
        return CButtonAccessible::Create(hwnd, NULL, ROLE_SYSTEM_CHECKBUTTON, "Toggle");
    return CButtonAccessible::Create(hwnd, NULL);
}

LRESULT CEnhancedButton::HandleFocus(bool gained)
{
    focused = gained ? 1 : 0;
    Repaint();
    handled = FALSE;  // the button's own procedure tracks the focus too
    return 0;
}

LRESULT CEnhancedButton::HandleEnable()
{
    StateChanged();  // the platform tells of no change for an owner-drawn button
    handled = FALSE;
    return 0;
}

LRESULT CEnhancedButton::HandleUpdateUiState(WPARAM wParam, LPARAM lParam)
{
    if (UpdateFocusCues(hwnd, wParam, lParam) && focused)
        Repaint();
    return 0;
}

LRESULT CEnhancedButton::HandleDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // As a press, the button's own procedure takes the focus and the capture
    // and clicks at the release.
    return CallWindowProcA(prevProc, hwnd, WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CEnhancedButton::HandleRelease(UINT msg, LPARAM lParam)
{
    // The button's own procedure clicks at this release when it shows the
    // button pushed, and for the mouse when the release is inside it.
    const bool pushed = (CallWindowProcA(prevProc, hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    RECT client;
    GetClientRect(hwnd, &client);
    if (pushed && GetCapture() == hwnd && (msg == WM_KEYUP || PtInRect(&client, PointOf(lParam))))
        SetChecked(!checked);
    handled = FALSE;  // the button's own procedure releases and clicks
    return 0;
}

LRESULT CEnhancedButton::HandleSetCheck(WPARAM check)
{
    SetChecked(check == BST_CHECKED);
    return 0;
}

LRESULT CEnhancedButton::HandleGetState()
{
    LRESULT state = CallWindowProcA(prevProc, hwnd, BM_GETSTATE, 0, 0) & ~static_cast<LRESULT>(BST_CHECKED);
    return checked ? state | BST_CHECKED : state;
}

LRESULT CEnhancedButton::HandleDefaultAction()
{
    if (IsWindowEnabled(hwnd)) {
        SetChecked(!checked);
        SendClick();
    }
    return 0;
}

void CEnhancedButton::SetChecked(bool check)
{
    if ((checked != 0) == check)
        return;
    checked = check ? 1 : 0;
    if (hwnd)
        StateChanged();
}

void CEnhancedButton::Repaint()
{
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

void CEnhancedButton::StateChanged()
{
    Repaint();
    NotifyChange(EVENT_OBJECT_STATECHANGE);
}

void CEnhancedButton::SendClick()
{
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

bool CEnhancedButton::ShowsFocusRect() const
{
    return focused && ShowsFocusCues(hwnd);
}
