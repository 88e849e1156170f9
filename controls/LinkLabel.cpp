#include "controls/LinkLabel.h"

#include "controls/FocusCues.h"
#include "controls/LinkAccessible.h"
#include "controls/TrackMouseLeave.h"
#include "framework/ColourMode.h"
#include "framework/DrawAnsiText.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/SystemColours.h"
#include "framework/SystemLibrary.h"

namespace trellwick {

namespace {

const char* const settingsKey = "Software\\Microsoft\\Internet Explorer\\Settings";

// Takes the type bits alone: static types are numbers, not flags, so they are compared whole.
bool IsPictureOrFrame(LONG type)
{
    return type == SS_ICON || type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT ||
           type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_OWNERDRAW ||
           type == SS_BITMAP || type == SS_ENHMETAFILE;
}

// Zero is DT_LEFT. The measuring and the painting of an untagged label both take their alignment
// from here, so that the area fits the drawn text.
UINT AlignmentOf(LONG style)
{
    if (style & SS_CENTER)
        return DT_CENTER;
    if (style & SS_RIGHT)
        return DT_RIGHT;
    return 0;
}

}  // namespace

CLinkLabel::CLinkLabel(DWORD style)
    : linkCursor(0),
      normalFont(0),
      linkColor(RGB(0, 0, 255)),
      visitedColor(RGB(128, 0, 128)),
      linkStyle(style),
      paintsItself(1),
      visited(0)
{
    SetRectEmpty(&linkRect);
}

BOOL CLinkLabel::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_CREATE && RunHandler(this, result, [&] { return HandleCreate(); }))
        return TRUE;
    if (IsMouseMessage(msg) && !(linkStyle & LINKSTYLE_NO_TIP) &&
        RunHandler(this, result, [&] { return RelayToTip(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_ERASEBKGND && RunHandler(this, result, [&] { return HandleEraseBackground(); }))
        return TRUE;
    // Picture and frame statics paint themselves.
    if (IsPaintMessage(msg) && paintsItself &&
        RunHandler(this, result, [&] { return HandlePaint(reinterpret_cast<HDC>(wParam)); }))
        return TRUE;
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS) && RunHandler(this, result, [&] { return HandleFocus(); }))
        return TRUE;
    if (msg == WM_MOUSEMOVE && RunHandler(this, result, [&] { return HandleMouseMove(PointOf(lParam)); }))
        return TRUE;
    if (msg == WM_MOUSELEAVE && RunHandler(this, result, [&] { return HandleMouseLeave(); }))
        return TRUE;
    if (msg == WM_LBUTTONDOWN && RunHandler(this, result, [&] { return HandleLButtonDown(PointOf(lParam)); }))
        return TRUE;
    if (msg == WM_LBUTTONUP && RunHandler(this, result, [&] { return HandleLButtonUp(PointOf(lParam)); }))
        return TRUE;
    if (msg == WM_CHAR && RunHandler(this, result, [&] { return HandleChar(wParam); }))
        return TRUE;
    if (msg == WM_GETDLGCODE && RunHandler(this, result, [&] { return HandleGetDlgCode(); }))
        return TRUE;
    if (msg == WM_SETCURSOR && RunHandler(this, result, [&] { return HandleSetCursor(); }))
        return TRUE;
    if (msg == WM_ENABLE && RunHandler(this, result, [&] { return HandleEnable(); }))
        return TRUE;
    if (msg == WM_GETFONT && RunHandler(this, result, [&] { return HandleGetFont(); }))
        return TRUE;
    if (msg == WM_SETFONT &&
        RunHandler(this, result, [&] { return HandleSetFont(reinterpret_cast<HFONT>(wParam), lParam != 0); }))
        return TRUE;
    if (msg == WM_UPDATEUISTATE && RunHandler(this, result, [&] { return HandleUpdateUiState(wParam, lParam); }))
        return TRUE;
    if (IsColourChange(msg, wParam, lParam) && RunHandler(this, result, [&] { return HandleColourChange(); }))
        return TRUE;
    if (msg == WM_DPICHANGED_AFTERPARENT && RunHandler(this, result, [&] { return HandleDpiChange(wParam); }))
        return TRUE;
    // Last, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && RunHandler(this, result, [&] { return HandleGetObject(wParam, lParam); }))
        return TRUE;
    if (IsActivation(msg) && RunHandler(this, result, [&] { return HandleActivate(); }))
        return TRUE;
    return FALSE;
}

void CLinkLabel::PrepareWindow()
{
    // A class name longer than "static" is cut short here and never equals it.
    char className[8];
    if (GetClassNameA(hwnd, className, sizeof(className)) && lstrcmpiA(className, "static") == 0) {
        // Without SS_NOTIFY the static lets the mouse through to its parent.
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        if (!(style & SS_NOTIFY))
            SetWindowLongA(hwnd, GWL_STYLE, style | SS_NOTIFY);
        style = GetWindowLongA(hwnd, GWL_STYLE);
        // The type bits alone: flags such as SS_REALSIZECONTROL share their byte.
        if (IsPictureOrFrame(style & SS_TYPEMASK))
            paintsItself = 0;
    }

    linkCursor = LoadCursorA(NULL, IDC_HAND);

    if (paintsItself) {
        // The static's own font first: a dialog whose DPI changed gave its
        // children the new font but keeps the template's itself.
        normalFont = reinterpret_cast<HFONT>(CallPrevious(hwnd, WM_GETFONT, 0, 0));
        if (!normalFont)
            normalFont = reinterpret_cast<HFONT>(SendMessageA(GetParent(hwnd), WM_GETFONT, 0, 0));
        if (!normalFont)
            normalFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        if (normalFont && !linkFont)
            MakeLinkFont();
    }

    toolTip.Create(hwnd);

    // The window's text stays as the window holds it, in UTF-16: shown and
    // spoken from that, and never written back through the code page.
    if (!labelText && CopyWindowTextW(hwnd, shownText)) {
        if (!NarrowText(shownText.Get(), labelText))
            shownText.Reset(NULL);
        NotifyChange(EVENT_OBJECT_NAMECHANGE);
    }

    ComputeLinkRect();

    if (IsLive()) {
        ShowToolText(linkTarget.Get(), &linkRect, 1);
    } else if (labelText) {
        SetLinkTarget(labelText.Get());
    }

    if (paintsItself) {
        // Only read: a key the user may read but not write still gives its colours.
        CUniqueRegKey key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
            return;
        ReadColorValue(key.Get(), "Anchor Color", linkColor);
        ReadColorValue(key.Get(), "Anchor Color Visited", visitedColor);
    }
}

bool CLinkLabel::SetLinkTarget(const char* target)
{
    bool copied = true;
    if (target)
        copied = CopyText(target, linkTarget);
    else
        linkTarget.Reset(NULL);
    // Without a text of its own the label shows its target; without room, nothing.
    if (!labelText)
        WidenText(DisplayText(), shownText);
    if (target && copied) {
        if (!labelText)
            ComputeLinkRect();
        ShowToolText(linkTarget.Get(), &linkRect, 1);
    }
    TargetChanged();
    return copied;
}

void CLinkLabel::TargetChanged()
{
    NotifyChange(EVENT_OBJECT_VALUECHANGE);
    // Without a text of its own the label shows its target, which names the link.
    if (!labelText)
        NotifyChange(EVENT_OBJECT_NAMECHANGE);
}

bool CLinkLabel::SetLabelText(const char* text)
{
    if (!CopyText(text, labelText) || !WidenText(text, shownText)) {
        labelText.Reset(NULL);
        WidenText(DisplayText(), shownText);  // the target, without room nothing
        NotifyChange(EVENT_OBJECT_NAMECHANGE);  // the label shows its target now
        return false;
    }
    ComputeLinkRect();
    if (hwnd)
        SetWindowTextA(hwnd, text);
    NotifyChange(EVENT_OBJECT_NAMECHANGE);
    return true;
}

// Uses the same tool 1 as the target's tooltip, so a later SetLinkTarget with an address replaces
// this text.
void CLinkLabel::SetTipText(const char* text)
{
    toolTip.SetTool(hwnd, text, &linkRect, 1);
}

void CLinkLabel::SetVisited(bool isVisited)
{
    const BYTE was = visited;
    visited = isVisited ? 1 : 0;
    if (hwnd)
        InvalidateRect(hwnd, NULL, TRUE);
    // Screen readers hear only of a real change; opening a visited link again repaints but sends
    // no event.
    if (visited != was)
        NotifyChange(EVENT_OBJECT_STATECHANGE);
}

bool CLinkLabel::ComputeLinkRect()
{
    if (!IsWindow(hwnd) || !ShownText())
        return false;
    CWindowDC dc(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    linkRect = client;
    const UINT readingOrder = ReadingOrderOf(hwnd);
    if (!paintsItself)
        return true;
    if (!dc.Get())
        return false;  // unmeasured: the whole label is the link

    if (linkStyle & LINKSTYLE_TAGGED) {
        const TaggedTextW parts = SplitTaggedText(ShownText());
        CSelectObject font(dc.Get(), normalFont);
        RECT beforeRect = client;
        if (parts.beforeLength > 0)
            DrawTextW(dc.Get(), parts.before, parts.beforeLength, &beforeRect, DT_CALCRECT | DT_WORDBREAK | readingOrder);
        font.Select(linkFont.Get());
        RECT working = client;
        if (parts.beforeLength > 0)
            working.left = beforeRect.right;
        DrawTextW(dc.Get(), parts.link ? parts.link : L"", parts.linkLength, &working, DT_CALCRECT | DT_WORDBREAK | readingOrder);
        linkRect = working;
        return true;
    }

    CSelectObject font(dc.Get(), linkFont.Get());
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    DrawTextW(dc.Get(), ShownText(), -1, &linkRect, AlignmentOf(style) | DT_CALCRECT | DT_WORDBREAK | readingOrder);
    if (style & SS_CENTER)
        OffsetRect(&linkRect, (client.right - linkRect.right) / 2, 0);
    else if (style & SS_RIGHT)
        OffsetRect(&linkRect, client.right - linkRect.right, 0);
    return true;
}

LRESULT CLinkLabel::HandleCreate()
{
    PrepareWindow();
    return 0;
}

void CLinkLabel::PaintControl(HDC dc)
{
    PaintBackground(dc);  // painting fills the background
    PaintLabel(dc);
}

LRESULT CLinkLabel::HandleFocus()
{
    // A picture or frame draws no focus rectangle here, so the static gets the message.
    if (!paintsItself) {
        handled = FALSE;
        return 0;
    }
    // Draws or drops the focus rectangle.
    InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

void CLinkLabel::PaintBackground(HDC dc)
{
    // The parent's answer also leaves its text colour in the DC, for the text outside the link.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
}

void CLinkLabel::PaintLabel(HDC dc)
{
    COLORREF color = LinkColorNow();
    HFONT font = linkFont && (!(linkStyle & LINKSTYLE_HOVER_FONT) || IsHovering()) ? linkFont.Get() : normalFont;
    RECT link = linkRect;
    const UINT readingOrder = ReadingOrderOf(hwnd);

    if (linkStyle & LINKSTYLE_TAGGED) {
        const TaggedTextW parts = SplitTaggedText(ShownText());
        RECT client;
        GetClientRect(hwnd, &client);
        SetBkMode(dc, TRANSPARENT);
        CSelectObject selected(dc, normalFont);
        if (parts.beforeLength > 0)
            DrawTextW(dc, parts.before, parts.beforeLength, &client, DT_WORDBREAK | readingOrder);
        COLORREF previousColor = SetTextColor(dc, color);
        selected.Select(font);
        if (parts.link)
            DrawTextW(dc, parts.link, parts.linkLength, &link, DT_WORDBREAK | readingOrder);
        SetTextColor(dc, previousColor);
        selected.Select(normalFont);
        if (parts.afterLength > 0) {
            // Its further lines wrap back to the link's right edge, not to the label's.
            RECT rest = {linkRect.right, linkRect.top, client.right, client.bottom};
            DrawTextW(dc, parts.after, parts.afterLength, &rest, DT_WORDBREAK | readingOrder);
        }
        if (GetFocus() == hwnd && ShowsFocusCues(hwnd))
            DrawFocusCue(dc, linkRect);
        return;
    }

    SetBkMode(dc, TRANSPARENT);
    COLORREF previousColor = SetTextColor(dc, color);
    CSelectObject selected(dc, font);
    if (ShownText())
        DrawTextW(dc, ShownText(), -1, &link, DT_WORDBREAK | AlignmentOf(GetWindowLongA(hwnd, GWL_STYLE)) | readingOrder);
    if (GetFocus() == hwnd && ShowsFocusCues(hwnd))
        DrawFocusCue(dc, linkRect);
    SetTextColor(dc, previousColor);
}

COLORREF CLinkLabel::LinkColorNow() const
{
    if (!IsWindowEnabled(hwnd))
        return GetSysColor(COLOR_GRAYTEXT);
    // High contrast has one link colour, visited or not.
    if (IsHighContrastOn())
        return GetSysColor(COLOR_HOTLIGHT);
    return ModeTextColour(visited ? visitedColor : linkColor);
}

LRESULT CLinkLabel::HandleMouseMove(POINT point)
{
    if (IsLive() && PtInRect(&linkRect, point)) {
        if (linkCursor)
            SetCursor(linkCursor);
        if (linkStyle & LINKSTYLE_HOVER_FONT)
            TrackHover(true, &linkRect, false);  // the hover font
        return 0;
    }
    StopHovering();
    handled = FALSE;
    return 0;
}

LRESULT CLinkLabel::HandleMouseLeave()
{
    StopHovering();
    return 0;
}

LRESULT CLinkLabel::HandleLButtonDown(POINT point)
{
    if (PtInRect(&linkRect, point)) {
        SetFocus(hwnd);
        // With the capture the release arrives here even outside the window, so that dragging off
        // the link cancels the click.
        SetCapture(hwnd);
    }
    return 0;
}

LRESULT CLinkLabel::HandleLButtonUp(POINT point)
{
    // Without the capture the press did not begin on this link, or something else has taken the
    // mouse since.
    if (GetCapture() != hwnd)
        return 0;
    // Released before Navigate, which may run other code at length: the parent's handler or the
    // shell.
    ReleaseCapture();
    if (PtInRect(&linkRect, point))
        Navigate();
    return 0;
}

// VK_RETURN and VK_SPACE equal the character codes 13 and 32, so they can be compared with what
// WM_CHAR carries.
LRESULT CLinkLabel::HandleChar(WPARAM character)
{
    // Every other character is swallowed, so that the static never sees it.
    if (character == VK_RETURN || character == VK_SPACE)
        Navigate();
    return 0;
}

// Asks the dialog manager to leave characters to the label; otherwise it would take them as
// mnemonics and HandleChar would miss them.
LRESULT CLinkLabel::HandleGetDlgCode()
{
    return DLGC_WANTCHARS;
}

LRESULT CLinkLabel::HandleSetCursor()
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    // Over the live link the static must not set its class cursor: the mouse move sets the hand.
    if (linkCursor && IsLive() && PtInRect(&linkRect, point))
        return TRUE;
    handled = FALSE;
    return 0;
}

// PaintLabel looks up the enabled state itself, so a repaint is enough to change to or from grey.
LRESULT CLinkLabel::HandleEnable()
{
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
    NotifyChange(EVENT_OBJECT_STATECHANGE);
    return 0;
}

// The label answers from its own field, as HandleSetFont does not pass a new font on to the
// static.
LRESULT CLinkLabel::HandleGetFont()
{
    return reinterpret_cast<LRESULT>(normalFont);
}

LRESULT CLinkLabel::HandleSetFont(HFONT font, BOOL redraw)
{
    normalFont = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    toolTip.SetFont(font);
    // The link font follows from the set-up on, as a host gives its
    // children their font once they all exist.
    if (linkFont)
        RemakeLinkFont();
    if (redraw) {
        InvalidateRect(hwnd, NULL, TRUE);
        UpdateWindow(hwnd);
    }
    return 0;
}

LRESULT CLinkLabel::HandleUpdateUiState(WPARAM wParam, LPARAM lParam)
{
    // UpdateFocusCues stands first in the condition because it must run every time: it also stores
    // the new state.
    if (UpdateFocusCues(hwnd, wParam, lParam) && paintsItself && GetFocus() == hwnd)
        InvalidateRect(hwnd, NULL, TRUE);
    return 0;
}

void CLinkLabel::MakeLinkFont()
{
    LOGFONTA font = {};
    GetObjectA(normalFont, sizeof(font), &font);
    // The bold style is two bits, 0x30, that include the tagged bit 0x10, so both are compared: a
    // style of 0x10 gives 0x10, not 0x30, and is underlined. A bold link gets no underline from
    // here.
    if ((linkStyle & LINKSTYLE_TAGGED_BOLD) == LINKSTYLE_TAGGED_BOLD)
        font.lfWeight = FW_BOLD;
    else if (!(linkStyle & LINKSTYLE_NO_UNDERLINE))
        font.lfUnderline = TRUE;
    linkFont.Reset(CreateFontIndirectA(&font));
}

void CLinkLabel::FollowFont()
{
    if (!linkFont || !normalFont)
        return;
    RemakeLinkFont();
    InvalidateRect(hwnd, NULL, TRUE);
}

void CLinkLabel::FollowDpi(UINT)
{
    // The font came with WM_SETFONT, before the label took its new size when it shrank.
    FollowFont();
}

void CLinkLabel::RemakeLinkFont()
{
    MakeLinkFont();
    ComputeLinkRect();
    if (toolTip.IsWanted())
        toolTip.SetToolRect(hwnd, 1, &linkRect);
}

bool CLinkLabel::Navigate()
{
    if ((linkStyle & LINKSTYLE_SEND_NOTIFY) == LINKSTYLE_SEND_NOTIFY) {
        int id = GetDlgCtrlID(hwnd);
        NMHDR header = {};
        header.hwndFrom = hwnd;
        header.idFrom = static_cast<UINT_PTR>(id);
        header.code = NM_CLICK;
        SendMessageA(GetParent(hwnd), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
        return true;
    }
    if (linkStyle & LINKSTYLE_SEND_COMMAND) {
        SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 0), reinterpret_cast<LPARAM>(hwnd));
        return true;
    }
    if (!linkTarget)
        return false;
    // The shell's own boxes ("no program is associated") are owned by the
    // label's dialog, so that they never open behind it.
    HINSTANCE opened =
        ShellExecuteOnDemand(GetAncestor(hwnd, GA_ROOT), "open", linkTarget.Get(), NULL, NULL, SW_SHOWNORMAL);
    if (reinterpret_cast<UINT_PTR>(opened) <= 32)
        return false;
    // The shell may run messages inside the call, and one of them may have
    // destroyed the label: SetVisited then invalidates no window, which would
    // be the desktop.
    SetVisited(true);
    return true;
}

CAccessibleProxy* CLinkLabel::MakeAccessible()
{
    // A label that does not paint itself leaves the request to the static:
    // its answer is better than none.
    return paintsItself ? CLinkAccessible::Create(*this) : 0;
}

// Arrives as a posted message from the accessible object's default action, so navigation runs
// after the screen reader's call has returned.
LRESULT CLinkLabel::HandleActivate()
{
    Navigate();
    return 0;
}

// The test for 0 matters because an unregistered message is 0, which is also WM_NULL.
bool CLinkLabel::IsActivation(UINT msg) const
{
    // Only a label with an accessible object can have been sent it.
    return accessible.IsMade() && msg == CLinkAccessible::ActivateMessage() && msg != 0;
}

void CLinkLabel::StopHovering()
{
    if (linkStyle & LINKSTYLE_HOVER_FONT)
        TrackHover(false, &linkRect, false);
}

CLinkLabel::~CLinkLabel()
{
    Detach();
}

void CLinkLabel::OnDetach(HWND window)
{
    StopHovering();
    // The static paints its words again, in the font the label was given.
    if (paintsItself && normalFont)
        CallPrevious(window, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont), FALSE);
    CEnhancedControl::OnDetach(window);
}

void AttachLinkLabel(HWND dialog, int controlId, CLinkLabel& label, bool save)
{
    if (save || label.hwnd)
        return;
    label.AttachBySubclass(GetDlgItem(dialog, controlId));
}

}  // namespace trellwick
