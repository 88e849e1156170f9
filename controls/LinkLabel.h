#pragma once
/// \file
/// The link label: a static text control turned into a hyperlink.
#include <windows.h>

#include "ToolTipHelper.h"
#include "../framework/ControlWindow.h"

class CLinkAccessible;

/// Style flags of a link label (linkStyle).
enum {
    LINKSTYLE_NO_UNDERLINE = 0x01,  ///< the link is not underlined
    LINKSTYLE_HOVER_FONT = 0x02,    ///< the link font only while the pointer is over the link
    LINKSTYLE_SEND_COMMAND = 0x04,  ///< a click sends WM_COMMAND to the parent instead of opening the target
    LINKSTYLE_SEND_NOTIFY = 0x0C,   ///< a click sends WM_NOTIFY with NM_CLICK instead; includes the command bit
    LINKSTYLE_TAGGED = 0x10,        ///< only the text between <A> and </A> is the link
    LINKSTYLE_TAGGED_BOLD = 0x30,   ///< tagged, and the link bold instead of underlined
    LINKSTYLE_NO_TIP = 0x40,        ///< no tooltip over the link
};

/// A static text control turned into a hyperlink: the whole text, or with
/// LINKSTYLE_TAGGED only the part between <A> and </A>, is drawn as a link in
/// the browser's link colours and opens its target through the shell, or tells
/// the parent instead. The label owns copies of its texts and the link font it
/// makes; the tooltip window goes with the static's window.
class CLinkLabel : public CControlWindow {
public:
    /// An unbound label with the LINKSTYLE_ flags in style.
    explicit CLinkLabel(DWORD style);
    /// Frees the texts and the link font it made.
    ~CLinkLabel();

    /// The label's map: painting, the pointer, clicks, Enter and Space, focus
    /// and the accessible object; the rest goes to the static.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    /// Retires the accessible object with the window.
    void OnLastMessage(HWND lastHwnd);

    /// Once per window, right after the label is bound to it: gives the static
    /// SS_NOTIFY, makes the link font and the tooltip, takes the window text as
    /// the label text (and as the target when none is set), measures the link
    /// and reads the browser's link colours.
    void SetUpLabel();
    /// Copies the address to open. False when the copy cannot be allocated; the member is then null.
    bool SetLinkTarget(const char* target);
    /// Copies the text to show. False when the copy cannot be allocated; the member is then null.
    bool SetLabelText(const char* text);
    /// Measures linkRect. False when there is no window or nothing to measure.
    bool ComputeLinkRect();
    /// A link font of the label's own made anew from the font the label has
    /// now, and the link area and its tool with it: for a dialog whose DPI
    /// changed, after it gave each child a font of the new size.
    void FollowFont();
    /// Pointers into the display text; lengths in bytes, 0 for a missing part.
    void SplitTaggedText(const char*& before, int& beforeLength, const char*& link, int& linkLength,
                         const char*& after, int& afterLength);

    /// Hands a mouse message to the tooltip and lets it go on.
    LRESULT RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// Paints the label, or leaves the paint to a static that paints itself.
    LRESULT HandlePaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// Over the live link: the hand cursor and the hover font.
    LRESULT HandleMouseMove(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// Leaves the hover font.
    LRESULT HandleMouseLeave(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// Keeps the static's cursor off the live link.
    LRESULT HandleSetCursor(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// The client area's accessible object, made at the first request; a
    /// label that does not paint itself leaves the request to the static.
    LRESULT HandleGetObject(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    /// Fills the client area as the parent's WM_CTLCOLORSTATIC asks.
    void PaintBackground(HDC dc);
    /// Draws the text, the link in its colour and font, and the focus rectangle.
    void PaintLabel(HDC dc);
    /// Opens the target through the shell, or tells the parent by the style.
    /// True when the parent was told or the shell took the target.
    bool Navigate();

    /// The text shown: the label text, or the target without one.
    const char* DisplayText() const { return labelText ? labelText : linkTarget; }
    /// Whether a click does anything: a target, or a style that tells the parent.
    bool IsLive() const { return linkTarget != 0 || (linkStyle & LINKSTYLE_SEND_COMMAND) != 0; }

    char* labelText;      ///< owned copy of the text shown, or null
    char* linkTarget;     ///< owned copy of the address to open, or null
    HCURSOR linkCursor;   ///< the system's hand cursor, shared
    HFONT linkFont;       ///< the link's font; owned when ownsLinkFont is set
    HFONT normalFont;     ///< the parent's font, borrowed
    RECT linkRect;        ///< the link's area in client coordinates
    CToolTipHelper toolTip;  ///< the label's tooltip, showing the target
    COLORREF linkColor;      ///< the link's colour before it was opened
    COLORREF visitedColor;   ///< the link's colour once opened
    DWORD linkStyle;  ///< LINKSTYLE_ flags; set it before SetUpLabel, which reads it
    /// Picture and frame statics paint themselves; the label then leaves
    /// painting, focus drawing and fonts to them.
    BYTE paintsItself : 1;
    BYTE visited : 1;       ///< set once the shell took the target
    BYTE hovering : 1;      ///< the pointer is over the link (hover font only)
    BYTE ownsLinkFont : 1;  ///< the label made linkFont and deletes it
    CLinkAccessible* accessible;  ///< one reference, until the window goes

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
    // From normalFont, in the label's style; replaces a link font of its own.
    void MakeLinkFont();
    void RepaintLink();
    void StopHovering();
    bool IsActivation(UINT msg) const;
    void RetireAccessible();
};

/// The browser settings' colour form "red,green,blue" in decimal. Changes the
/// text; 0xFFFFFFFF when it is not a colour.
COLORREF ParseColorText(char* text);

/// Reads a colour value of the browser settings' key, at most 12 bytes of any
/// type, into color when it is one; otherwise color keeps its value.
void ReadColorValue(HKEY key, const char* name, COLORREF& color);

/// The data-exchange entry of a label: on loading, attaches a label that has
/// no window yet to the dialog's control and sets it up. Saving does nothing.
void AttachLinkLabel(HWND dialog, int controlId, CLinkLabel& label, bool save);
