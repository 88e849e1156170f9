#include "controls/LinkLabel.h"

#include <stdlib.h>

#include "controls/LinkAccessible.h"
#include "controls/TrackMouseLeave.h"
#include "framework/Memory.h"
#include "framework/PaintScope.h"
#include "framework/SystemLibrary.h"

namespace {

const char* const settingsKey = "Software\\Microsoft\\Internet Explorer\\Settings";

// Colour values take at most 12 bytes; anything longer is not read.
enum { COLOR_VALUE_BYTES = 12 };

POINT PointOf(LPARAM lParam)
{
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return point;
}

// A heap copy of text, or null when it cannot be allocated.
char* CopyText(const char* text)
{
    char* copy = static_cast<char*>(MemRealloc(NULL, lstrlenA(text) + 1));
    if (copy)
        lstrcpyA(copy, text);
    return copy;
}

// Replaces owned text by a copy of text; on failure the member is null. The
// copy is made first, so that text may be the member itself.
bool ReplaceText(char*& member, const char* text)
{
    char* copy = CopyText(text);
    MemFree(member);
    member = copy;
    return copy != 0;
}

bool IsPictureOrFrame(LONG type)
{
    return type == SS_ICON || type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT ||
           type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_OWNERDRAW ||
           type == SS_BITMAP || type == SS_ENHMETAFILE;
}

UINT AlignmentOf(LONG style)
{
    if (style & SS_CENTER)
        return DT_CENTER;
    if (style & SS_RIGHT)
        return DT_RIGHT;
    return 0;
}

// As by atoi, but defined for numbers beyond the range of int.
int ToInt(const char* text)
{
    return static_cast<int>(strtol(text, NULL, 10));
}

}  // namespace

CLinkLabel::CLinkLabel(DWORD style)
    : labelText(0),
      linkTarget(0),
      linkCursor(0),
      linkFont(0),
      normalFont(0),
      linkColor(RGB(0, 0, 255)),
      visitedColor(RGB(128, 0, 128)),
      linkStyle(style),
      paintsItself(1),
      visited(0),
      hovering(0),
      ownsLinkFont(0),
      accessible(0)
{
    SetRectEmpty(&linkRect);
}

CLinkLabel::~CLinkLabel()
{
    RetireAccessible();
    MemFree(labelText);
    MemFree(linkTarget);
    if (ownsLinkFont && linkFont)
        DeleteObject(linkFont);
}

BOOL CLinkLabel::Handle(Handler handler, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    BOOL handled = TRUE;
    LRESULT answer = (this->*handler)(msg, wParam, lParam, handled);
    if (handled)
        result = answer;
    return handled;
}

BOOL CLinkLabel::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    if (msg == WM_CREATE) {
        SetUpLabel();
        result = 0;
        return TRUE;
    }
    const bool isMouse = msg >= WM_MOUSEFIRST && msg <= WM_XBUTTONDBLCLK;
    if (isMouse && Handle(&CLinkLabel::RelayToTip, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_ERASEBKGND) {
        result = 1;
        return TRUE;
    }
    const bool isPaint = msg == WM_PAINT || msg == WM_PRINTCLIENT;
    if (isPaint && Handle(&CLinkLabel::HandlePaint, msg, wParam, lParam, result))
        return TRUE;
    const bool isFocus = msg == WM_SETFOCUS || msg == WM_KILLFOCUS;
    if (isFocus && Handle(&CLinkLabel::HandleFocus, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_MOUSEMOVE && Handle(&CLinkLabel::HandleMouseMove, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_MOUSELEAVE && Handle(&CLinkLabel::HandleMouseLeave, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_LBUTTONDOWN && Handle(&CLinkLabel::HandleLButtonDown, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_LBUTTONUP && Handle(&CLinkLabel::HandleLButtonUp, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_CHAR && Handle(&CLinkLabel::HandleChar, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_GETDLGCODE) {
        result = DLGC_WANTCHARS;
        return TRUE;
    }
    if (msg == WM_SETCURSOR && Handle(&CLinkLabel::HandleSetCursor, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_ENABLE && Handle(&CLinkLabel::HandleEnable, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(normalFont);
        return TRUE;
    }
    if (msg == WM_SETFONT && Handle(&CLinkLabel::HandleSetFont, msg, wParam, lParam, result))
        return TRUE;
    if (msg == WM_UPDATEUISTATE) {
        result = 0;
        return TRUE;
    }
    // Last, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && Handle(&CLinkLabel::HandleGetObject, msg, wParam, lParam, result))
        return TRUE;
    if (IsActivation(msg)) {
        Navigate();
        result = 0;
        return TRUE;
    }
    return FALSE;
}

void CLinkLabel::OnLastMessage(HWND)
{
    RetireAccessible();
}

void CLinkLabel::SetUpLabel()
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
        normalFont = reinterpret_cast<HFONT>(SendMessageA(GetParent(hwnd), WM_GETFONT, 0, 0));
        if (!normalFont)
            normalFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        if (normalFont && !linkFont)
            MakeLinkFont();
    }

    toolTip.Create(hwnd);

    if (!labelText) {
        int length = GetWindowTextLengthA(hwnd);
        if (length > 0) {
            char* text = static_cast<char*>(MemRealloc(NULL, length + 1));
            if (text && GetWindowTextA(hwnd, text, length + 1))
                SetLabelText(text);
            MemFree(text);
        }
    }

    ComputeLinkRect();

    if (IsLive()) {
        toolTip.Activate(TRUE);
        toolTip.AddTool(hwnd, linkTarget, &linkRect, 1);
    } else if (labelText) {
        SetLinkTarget(labelText);
    }

    if (paintsItself) {
        // Only read: a key the user may read but not write still gives its colours.
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return;
        ReadColorValue(key, "Anchor Color", linkColor);
        ReadColorValue(key, "Anchor Color Visited", visitedColor);
        RegCloseKey(key);
    }
}

bool CLinkLabel::SetLinkTarget(const char* target)
{
    if (!ReplaceText(linkTarget, target))
        return false;
    if (!labelText)
        ComputeLinkRect();
    if (IsWindow(toolTip.tipWindow)) {
        toolTip.Activate(TRUE);
        toolTip.AddTool(hwnd, linkTarget, &linkRect, 1);
    }
    return true;
}

bool CLinkLabel::SetLabelText(const char* text)
{
    if (!ReplaceText(labelText, text))
        return false;
    ComputeLinkRect();
    if (hwnd)
        SetWindowTextA(hwnd, text);
    return true;
}

bool CLinkLabel::ComputeLinkRect()
{
    if (!IsWindow(hwnd) || !DisplayText())
        return false;
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    linkRect = client;
    if (!paintsItself) {
        ReleaseDC(hwnd, dc);
        return true;
    }

    if (linkStyle & LINKSTYLE_TAGGED) {
        const char *before, *link, *after;
        int beforeLength, linkLength, afterLength;
        SplitTaggedText(before, beforeLength, link, linkLength, after, afterLength);
        HGDIOBJ previousFont = SelectObject(dc, normalFont);
        RECT beforeRect = client;
        if (beforeLength > 0)
            DrawTextA(dc, before, beforeLength, &beforeRect, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, linkFont);
        RECT working = client;
        if (beforeLength > 0)
            working.left = beforeRect.right;
        DrawTextA(dc, link ? link : "", linkLength, &working, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, previousFont);
        linkRect = working;
    } else {
        HGDIOBJ previousFont = linkFont ? SelectObject(dc, linkFont) : NULL;
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        DrawTextA(dc, DisplayText(), -1, &linkRect, AlignmentOf(style) | DT_CALCRECT | DT_WORDBREAK);
        if (previousFont)
            SelectObject(dc, previousFont);
        if (style & SS_CENTER)
            OffsetRect(&linkRect, (client.right - linkRect.right) / 2, 0);
        else if (style & SS_RIGHT)
            OffsetRect(&linkRect, client.right - linkRect.right, 0);
    }
    ReleaseDC(hwnd, dc);
    return true;
}

void CLinkLabel::SplitTaggedText(const char*& before, int& beforeLength, const char*& link, int& linkLength,
                                 const char*& after, int& afterLength)
{
    before = link = after = NULL;
    beforeLength = linkLength = afterLength = 0;
    const char* text = DisplayText();
    if (!text)
        return;
    const int n = lstrlenA(text);
    bool inLink = false;
    for (int i = 0; i < n; ++i) {
        if (text[i] != '<')
            continue;
        // A tag is compared only where all of it lies before the end of the text.
        if (!inLink) {
            if (i + 3 <= n &&
                CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text + i, 3, "<A>", 3) == CSTR_EQUAL) {
                if (i > 0) {
                    before = text;
                    beforeLength = i;
                }
                link = text + i + 3;
                inLink = true;
            }
        } else if (i + 4 <= n &&
                   CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text + i, 4, "</A>", 4) == CSTR_EQUAL) {
            linkLength = i - beforeLength - 3;
            if (text[i + 4] != '\0') {
                after = text + i + 4;
                afterLength = n - i - 4;
            }
            return;
        }
    }
}

LRESULT CLinkLabel::RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (!(linkStyle & LINKSTYLE_NO_TIP))
        toolTip.RelayEvent(hwnd, msg, wParam, lParam);
    handled = FALSE;
    return 0;
}

LRESULT CLinkLabel::HandlePaint(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (!paintsItself) {
        handled = FALSE;
        return 0;
    }
    if (wParam) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        PaintBackground(dc);
        PaintLabel(dc);
    } else {
        CPaintScope paint(hwnd);
        PaintBackground(paint.hdc);
        PaintLabel(paint.hdc);
    }
    return 0;
}

LRESULT CLinkLabel::HandleFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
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
    COLORREF color = !IsWindowEnabled(hwnd) ? GetSysColor(COLOR_GRAYTEXT) : visited ? visitedColor : linkColor;
    HFONT font = linkFont && (!(linkStyle & LINKSTYLE_HOVER_FONT) || hovering) ? linkFont : normalFont;
    RECT link = linkRect;

    if (linkStyle & LINKSTYLE_TAGGED) {
        const char *before, *linkText, *after;
        int beforeLength, linkLength, afterLength;
        SplitTaggedText(before, beforeLength, linkText, linkLength, after, afterLength);
        RECT client;
        GetClientRect(hwnd, &client);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ previousFont = SelectObject(dc, normalFont);
        if (beforeLength > 0)
            DrawTextA(dc, before, beforeLength, &client, DT_WORDBREAK);
        COLORREF previousColor = SetTextColor(dc, color);
        SelectObject(dc, font);
        if (linkText)
            DrawTextA(dc, linkText, linkLength, &link, DT_WORDBREAK);
        SetTextColor(dc, previousColor);
        SelectObject(dc, normalFont);
        if (afterLength > 0) {
            // Its further lines wrap back to the link's right edge, not to the label's.
            RECT rest = {linkRect.right, linkRect.top, client.right, client.bottom};
            DrawTextA(dc, after, afterLength, &rest, DT_WORDBREAK);
        }
        if (GetFocus() == hwnd)
            DrawFocusRect(dc, &linkRect);
        SelectObject(dc, previousFont);
        return;
    }

    SetBkMode(dc, TRANSPARENT);
    COLORREF previousColor = SetTextColor(dc, color);
    HGDIOBJ previousFont = SelectObject(dc, font);
    if (DisplayText())
        DrawTextA(dc, DisplayText(), -1, &link, DT_WORDBREAK | AlignmentOf(GetWindowLongA(hwnd, GWL_STYLE)));
    if (GetFocus() == hwnd)
        DrawFocusRect(dc, &linkRect);
    SetTextColor(dc, previousColor);
    SelectObject(dc, previousFont);
}

LRESULT CLinkLabel::HandleMouseMove(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    POINT point = PointOf(lParam);
    if (IsLive() && PtInRect(&linkRect, point)) {
        SetCursor(linkCursor);
        if ((linkStyle & LINKSTYLE_HOVER_FONT) && !hovering) {
            hovering = 1;
            RepaintLink();
            TrackMouseLeave(*this);
        }
        return 0;
    }
    StopHovering();
    handled = FALSE;
    return 0;
}

LRESULT CLinkLabel::HandleMouseLeave(UINT, WPARAM, LPARAM, BOOL&)
{
    StopHovering();
    return 0;
}

LRESULT CLinkLabel::HandleLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    POINT point = PointOf(lParam);
    if (PtInRect(&linkRect, point)) {
        SetFocus(hwnd);
        SetCapture(hwnd);
    }
    return 0;
}

LRESULT CLinkLabel::HandleLButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (GetCapture() != hwnd)
        return 0;
    ReleaseCapture();
    POINT point = PointOf(lParam);
    if (PtInRect(&linkRect, point))
        Navigate();
    return 0;
}

LRESULT CLinkLabel::HandleChar(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Every other character is swallowed, so that the static never sees it.
    if (wParam == VK_RETURN || wParam == VK_SPACE)
        Navigate();
    return 0;
}

LRESULT CLinkLabel::HandleSetCursor(UINT, WPARAM, LPARAM, BOOL& handled)
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(hwnd, &point);
    // Over the live link the static must not set its class cursor: the mouse move sets the hand.
    if (IsLive() && PtInRect(&linkRect, point))
        return TRUE;
    handled = FALSE;
    return 0;
}

LRESULT CLinkLabel::HandleEnable(UINT, WPARAM, LPARAM, BOOL&)
{
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
    return 0;
}

void CLinkLabel::MakeLinkFont()
{
    LOGFONTA font = {};
    GetObjectA(normalFont, sizeof(font), &font);
    if ((linkStyle & LINKSTYLE_TAGGED_BOLD) == LINKSTYLE_TAGGED_BOLD)
        font.lfWeight = FW_BOLD;
    else if (!(linkStyle & LINKSTYLE_NO_UNDERLINE))
        font.lfUnderline = TRUE;
    HFONT made = CreateFontIndirectA(&font);
    if (ownsLinkFont && linkFont)
        DeleteObject(linkFont);
    linkFont = made;
    ownsLinkFont = 1;
}

void CLinkLabel::FollowFont()
{
    if (!ownsLinkFont || !linkFont || !normalFont)
        return;
    MakeLinkFont();
    ComputeLinkRect();
    if (IsWindow(toolTip.tipWindow))
        toolTip.SetToolRect(hwnd, 1, &linkRect);
    InvalidateRect(hwnd, NULL, TRUE);
}

LRESULT CLinkLabel::HandleSetFont(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    normalFont = reinterpret_cast<HFONT>(wParam);
    if (lParam) {
        InvalidateRect(hwnd, NULL, TRUE);
        UpdateWindow(hwnd);
    }
    return 0;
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
    HINSTANCE opened = ShellExecuteOnDemand(NULL, "open", linkTarget, NULL, NULL, SW_SHOWNORMAL);
    if (reinterpret_cast<UINT_PTR>(opened) <= 32)
        return false;
    visited = 1;
    InvalidateRect(hwnd, NULL, TRUE);
    return true;
}

LRESULT CLinkLabel::HandleGetObject(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (!paintsItself || !IsClientObjectRequest(lParam)) {
        handled = FALSE;
        return 0;
    }
    if (!accessible)
        accessible = CLinkAccessible::Create(*this);
    if (!accessible) {
        handled = FALSE;  // the static's own answer is better than none
        return 0;
    }
    return accessible->Answer(wParam);
}

bool CLinkLabel::IsActivation(UINT msg) const
{
    // Only a label with an accessible object can have been sent it.
    return accessible && msg == CLinkAccessible::ActivateMessage() && msg != 0;
}

void CLinkLabel::RetireAccessible()
{
    if (!accessible)
        return;
    accessible->Retire();
    accessible = 0;
}

void CLinkLabel::RepaintLink()
{
    InvalidateRect(hwnd, &linkRect, TRUE);
    UpdateWindow(hwnd);
}

void CLinkLabel::StopHovering()
{
    if (!(linkStyle & LINKSTYLE_HOVER_FONT) || !hovering)
        return;
    hovering = 0;
    RepaintLink();
}

COLORREF ParseColorText(char* text)
{
    int components[2] = {-1, -1};  // red, green
    char* position = text;
    for (int i = 0; i < 2; ++i) {
        char* comma = position;
        while (*comma && *comma != ',')
            comma = CharNextA(comma);
        if (*comma == ',') {
            *comma = '\0';
            components[i] = ToInt(position);
            position = comma + 1;
        }
        if (components[i] == -1)
            return CLR_INVALID;
    }
    if (*position == '\0')
        return CLR_INVALID;
    int blue = ToInt(position);  // the rest of the text, further commas included
    return static_cast<COLORREF>(((blue & 0xFF) << 16) | ((components[1] & 0xFF) << 8) | (components[0] & 0xFF));
}

void ReadColorValue(HKEY key, const char* name, COLORREF& color)
{
    // One byte more than is read, so that a value without NUL still ends.
    char text[COLOR_VALUE_BYTES + 1] = "";
    DWORD size = COLOR_VALUE_BYTES;
    if (RegQueryValueExA(key, name, NULL, NULL, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return;
    COLORREF parsed = ParseColorText(text);
    if (parsed != CLR_INVALID)
        color = parsed;
}

void AttachLinkLabel(HWND dialog, int controlId, CLinkLabel& label, bool save)
{
    if (save || label.hwnd)
        return;
    if (label.AttachBySubclass(GetDlgItem(dialog, controlId)))
        label.SetUpLabel();
}
