#pragma once
#include <windows.h>

#include "controls/ToolTipHelper.h"
#include "framework/ControlWindow.h"

class CLinkAccessible;

// Style flags of a link label (linkStyle).
enum {
    LINKSTYLE_NO_UNDERLINE = 0x01,
    LINKSTYLE_HOVER_FONT = 0x02,
    LINKSTYLE_SEND_COMMAND = 0x04,
    LINKSTYLE_SEND_NOTIFY = 0x0C,  // includes the command bit
    LINKSTYLE_TAGGED = 0x10,
    LINKSTYLE_TAGGED_BOLD = 0x30,
    LINKSTYLE_NO_TIP = 0x40,
};

// A static text control turned into a hyperlink: the whole text, or with
// LINKSTYLE_TAGGED only the part between <A> and </A>, is drawn as a link in
// the browser's link colours and opens its target through the shell, or tells
// the parent instead.
class CLinkLabel : public CControlWindow {
public:
    explicit CLinkLabel(DWORD style);
    ~CLinkLabel();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    // Retires the accessible object with the window.
    void OnLastMessage(HWND lastHwnd);

    // Once per window, right after the label is bound to it.
    void SetUpLabel();
    // Both false when the copy cannot be allocated; the member is then null.
    bool SetLinkTarget(const char* target);
    bool SetLabelText(const char* text);
    // False when there is no window or nothing to measure.
    bool ComputeLinkRect();
    // Pointers into the display text; lengths in bytes, 0 for a missing part.
    void SplitTaggedText(const char*& before, int& beforeLength, const char*& link, int& linkLength,
                         const char*& after, int& afterLength);

    LRESULT RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandlePaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleSetCursor(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // The client area's accessible object, made at the first request; a
    // label that does not paint itself leaves the request to the static.
    LRESULT HandleGetObject(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void PaintBackground(HDC dc);
    void PaintLabel(HDC dc);
    // True when the parent was told or the shell took the target.
    bool Navigate();

    const char* DisplayText() const { return labelText ? labelText : linkTarget; }
    bool IsLive() const { return linkTarget != 0 || (linkStyle & LINKSTYLE_SEND_COMMAND) != 0; }

    char* labelText;
    char* linkTarget;
    HCURSOR linkCursor;
    HFONT linkFont;
    HFONT normalFont;
    RECT linkRect;
    CToolTipHelper toolTip;
    COLORREF linkColor;
    COLORREF visitedColor;
    DWORD linkStyle;
    // Picture and frame statics paint themselves; the label then leaves
    // painting, focus drawing and fonts to them.
    BYTE paintsItself : 1;
    BYTE visited : 1;
    BYTE hovering : 1;
    BYTE ownsLinkFont : 1;
    CLinkAccessible* accessible;  // one reference, until the window goes

private:
    typedef LRESULT (CLinkLabel::*Handler)(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    // Runs a handler with the handled flag preset; true when it kept the flag.
    BOOL Handle(Handler handler, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    LRESULT HandleFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleChar(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleEnable(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT HandleSetFont(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void RepaintLink();
    void StopHovering();
    bool IsActivation(UINT msg) const;
    void RetireAccessible();
};

// The browser settings' colour form "red,green,blue" in decimal. Changes the
// text; 0xFFFFFFFF when it is not a colour.
COLORREF ParseColorText(char* text);

// Reads a colour value of the browser settings' key, at most 12 bytes of any
// type, into color when it is one; otherwise color keeps its value.
void ReadColorValue(HKEY key, const char* name, COLORREF& color);

// The data-exchange entry of a label: on loading, attaches a label that has
// no window yet to the dialog's control and sets it up.
void AttachLinkLabel(HWND dialog, int controlId, CLinkLabel& label, bool save);
