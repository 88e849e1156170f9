#include "controls/EnhancedControl.h"

#include "controls/AccessibleProxy.h"
#include "framework/PaintScope.h"
#include "framework/SystemColours.h"

CEnhancedControl::CEnhancedControl() : handled(TRUE)
{
}

void CEnhancedControl::OnLastMessage(HWND)
{
    accessible.Retire();
    toolTip.OwnerGone();
    DropColourResources();
}

LRESULT CEnhancedControl::RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam)
{
    toolTip.RelayEvent(hwnd, msg, wParam, lParam);
    handled = FALSE;  // the entries below still see the message
    return 0;
}

LRESULT CEnhancedControl::HandlePaint(HDC dc)
{
    if (dc) {
        PaintControl(dc);
    } else {
        CPaintScope paint(hwnd);
        PaintControl(paint.hdc);
    }
    return 0;
}

LRESULT CEnhancedControl::HandleGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    handled = accessible.Answer(wParam, lParam, [this] { return MakeAccessible(); }, answer);
    return answer;
}

LRESULT CEnhancedControl::HandleColourChange()
{
    // Kept answers go first, whoever was told before.
    ForgetHighContrast();
    DropColourResources();
    InvalidateRect(hwnd, NULL, TRUE);
    handled = FALSE;
    return 0;
}

void CEnhancedControl::DropColourResources()
{
}

void CEnhancedControl::PaintControl(HDC)
{
}

CAccessibleProxy* CEnhancedControl::MakeAccessible()
{
    return 0;
}

void CEnhancedControl::ShowToolText(const char* text, const RECT* area, UINT_PTR toolId)
{
    if (!toolTip.IsWanted())
        return;
    toolTip.Activate(TRUE);
    toolTip.SetTool(hwnd, text, area, toolId);
}

void CEnhancedControl::NotifyChange(DWORD event) const
{
    if (hwnd)
        NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF);
}
