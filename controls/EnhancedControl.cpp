#include "controls/EnhancedControl.h"

#include "controls/AccessibleProxy.h"
#include "controls/FocusCues.h"
#include "controls/TrackMouseLeave.h"
#include "framework/ColourMode.h"
#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/PaintScope.h"
#include "framework/SystemColours.h"

namespace trellwick {

const CEnhancedControl::ArrowKeyEntries CEnhancedControl::takesArrows = {RouteArrowKeys, PrepareForArrows};

CEnhancedControl::CEnhancedControl(EnhancedControlKind controlKind)
    : handled(TRUE), focused(0), drawsFromDrawItem(false), controlKind(controlKind), arrowKeys(0), followedDpi(0),
      hovering(0)
{
}

CEnhancedControl::CEnhancedControl(EnhancedKeyControlKind controlKind)
    : handled(TRUE), focused(0), drawsFromDrawItem(false), controlKind(controlKind), arrowKeys(&takesArrows),
      followedDpi(0), hovering(0)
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
    followedDpi = 0;
    hovering = 0;
    InvalidateRect(window, NULL, TRUE);
}

BOOL CEnhancedControl::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (IsMouseMessage(msg) && RunHandler(this, result, [&] { return RelayToTip(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_ERASEBKGND && !drawsFromDrawItem &&
        RunHandler(this, result, [&] { return HandleEraseBackground(); }))
        return TRUE;
    if (IsPaintMessage(msg) && !drawsFromDrawItem &&
        RunHandler(this, result, [&] { return HandlePaint(reinterpret_cast<HDC>(wParam)); }))
        return TRUE;
    if (IsColourChange(msg, wParam, lParam) && RunHandler(this, result, [&] { return HandleColourChange(); }))
        return TRUE;
    if (msg == WM_DPICHANGED_AFTERPARENT && RunHandler(this, result, [&] { return HandleDpiChange(wParam); }))
        return TRUE;
    // The one entry of this message, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && RunHandler(this, result, [&] { return HandleGetObject(wParam, lParam); }))
        return TRUE;
    if (!controlKind)
        return FALSE;
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS) &&
        RunHandler(this, result, [&] { return HandleFocus(msg == WM_SETFOCUS); }))
        return TRUE;
    if (msg == WM_ENABLE && RunHandler(this, result, [&] { return HandleEnable(); }))
        return TRUE;
    if (msg == WM_UPDATEUISTATE && RunHandler(this, result, [&] { return HandleUpdateUiState(wParam, lParam); }))
        return TRUE;
    return arrowKeys && arrowKeys->route(*this, msg, wParam, lParam, result);
}

BOOL CEnhancedControl::RouteArrowKeys(CEnhancedControl& control, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result)
{
    if (msg == WM_GETDLGCODE && RunHandler(&control, result, [&] { return control.HandleGetDlgCode(wParam, lParam); }))
        return TRUE;
    // With SS_NOTIFY a quick second press comes as a double click.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) &&
        RunHandler(&control, result, [&] { return control.HandlePress(lParam); }))
        return TRUE;
    if (msg == WM_KEYDOWN && RunHandler(&control, result, [&] { return control.HandleKeyDown(wParam); }))
        return TRUE;
    return FALSE;
}

void CEnhancedControl::PrepareWindow()
{
    if (arrowKeys)
        arrowKeys->prepare(*this);
}

void CEnhancedControl::PrepareForArrows(CEnhancedControl& control)
{
    LONG style = GetWindowLongA(control.hwnd, GWL_STYLE) | WS_TABSTOP;
    // A class name longer than "static" is cut short here and never equals it.
    char className[8];
    if (GetClassNameA(control.hwnd, className, sizeof(className)) && lstrcmpiA(className, "static") == 0)
        style |= SS_NOTIFY;
    SetWindowLongA(control.hwnd, GWL_STYLE, style);
}

void CEnhancedControl::OnLastMessage(HWND)
{
    accessible.Retire();
    // A pop-up's owner is the top-level window of the control, which may
    // live on: the tooltip goes with the control.
    toolTip.Destroy();
    DropColourResources();
    followedDpi = 0;
}

LRESULT CEnhancedControl::RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (toolTip.IsWanted())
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

LRESULT CEnhancedControl::HandleFocus(bool gained)
{
    focused = gained ? 1 : 0;
    Repaint();
    handled = FALSE;  // the control's own procedure tracks the focus too
    return 0;
}

LRESULT CEnhancedControl::HandleEnable()
{
    StateChanged();
    handled = FALSE;
    return 0;
}

LRESULT CEnhancedControl::HandleUpdateUiState(WPARAM wParam, LPARAM lParam)
{
    if (UpdateFocusCues(hwnd, wParam, lParam) && focused)
        Repaint();
    return 0;
}

LRESULT CEnhancedControl::HandleGetDlgCode(WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(prevProc, hwnd, WM_GETDLGCODE, wParam, lParam) | DLGC_WANTARROWS;
}

LRESULT CEnhancedControl::HandlePress(LPARAM lParam)
{
    if (GetFocus() != hwnd && IsWindowEnabled(hwnd))
        SetFocus(hwnd);
    handled = OnPress(PointOf(lParam)) ? TRUE : FALSE;
    return 0;
}

LRESULT CEnhancedControl::HandleKeyDown(WPARAM key)
{
    handled = OnKeyDown(key) ? TRUE : FALSE;
    return 0;
}

bool CEnhancedControl::OnPress(POINT)
{
    return false;
}

bool CEnhancedControl::OnKeyDown(WPARAM)
{
    return false;
}

void CEnhancedControl::DropColourResources()
{
}

UINT CEnhancedControl::ControlDpi()
{
    if (!followedDpi && hwnd)
        followedDpi = WindowDpi(hwnd);
    return followedDpi ? followedDpi : WindowDpi(NULL);
}

LRESULT CEnhancedControl::HandleDpiChange(WPARAM wParam)
{
    // A control told by its dialog hears the platform's message after it,
    // which then changes nothing. Before the first ask the control made
    // nothing it knows the DPI of, so it remakes.
    const UINT dpi = wParam ? static_cast<UINT>(wParam) : WindowDpi(hwnd);
    if (dpi != followedDpi) {
        followedDpi = dpi;
        toolTip.ScaleFontForDpi(dpi);
        FollowDpi(dpi);
        InvalidateRect(hwnd, NULL, TRUE);
    }
    handled = FALSE;
    return 0;
}

void CEnhancedControl::FollowDpi(UINT)
{
}

bool CEnhancedControl::TrackHover(bool over, const RECT* area, bool tell)
{
    if ((hovering != 0) == over)
        return false;
    hovering = over ? 1 : 0;
    InvalidateRect(hwnd, area, TRUE);
    UpdateWindow(hwnd);
    if (tell)
        NotifyChange(EVENT_OBJECT_STATECHANGE);
    if (over)
        TrackMouseLeave(*this);
    return true;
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
    // A tooltip text may be assigned before binding, when there is no window to report on.
    if (hwnd)
        NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void CEnhancedControl::Repaint()
{
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

void CEnhancedControl::StateChanged()
{
    Repaint();
    NotifyChange(EVENT_OBJECT_STATECHANGE);
}

bool CEnhancedControl::ShowsFocusRect() const
{
    return focused && ShowsFocusCues(hwnd);
}

void CEnhancedControl::NotifyParent(WORD code) const
{
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

void CEnhancedControl::FillParentGround(HDC dc) const
{
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush ? brush : ModeBrush(COLOR_BTNFACE));
}

int CEnhancedControl::ArrowStep(WPARAM key) const
{
    const int toEnd = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? -1 : 1;
    switch (key) {
    case VK_RIGHT:
        return toEnd;
    case VK_LEFT:
        return -toEnd;
    case VK_UP:
        return 1;
    case VK_DOWN:
        return -1;
    }
    return 0;
}

}  // namespace trellwick
