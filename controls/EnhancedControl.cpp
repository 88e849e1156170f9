#include "controls/EnhancedControl.h"

#include "controls/AccessibleProxy.h"
#include "framework/DialogColourMode.h"
#include "framework/MessageMap.h"
#include "framework/PaintScope.h"
#include "framework/SystemColours.h"

namespace trellwick {

CEnhancedControl::CEnhancedControl() : handled(TRUE)
{
}

CEnhancedControl::~CEnhancedControl()
{
    Detach();
}

void CEnhancedControl::OnDetach(HWND window)
{
    accessible.Retire();
    toolTip.Destroy();
    InvalidateRect(window, NULL, TRUE);
}

BOOL CEnhancedControl::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (IsMouseMessage(msg) && RunHandler(this, result, [&] { return RelayToTip(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_ERASEBKGND && RunHandler(this, result, [&] { return HandleEraseBackground(); }))
        return TRUE;
    if (IsPaintMessage(msg) && RunHandler(this, result, [&] { return HandlePaint(reinterpret_cast<HDC>(wParam)); }))
        return TRUE;
    if (IsColourChange(msg, wParam, lParam) && RunHandler(this, result, [&] { return HandleColourChange(); }))
        return TRUE;
    // The one entry of this message, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && RunHandler(this, result, [&] { return HandleGetObject(wParam, lParam); }))
        return TRUE;
    return FALSE;
}

void CEnhancedControl::OnLastMessage(HWND)
{
    accessible.Retire();
    // A pop-up's owner is the top-level window of the control, which may
    // live on: the tooltip goes with the control.
    toolTip.Destroy();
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
        if (paint.hdc)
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
    ApplyColourModeToTip(toolTip.Window());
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

}  // namespace trellwick
