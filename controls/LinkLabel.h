#pragma once
/// \file
/// The link label: a static text control turned into a hyperlink.
#include <windows.h>

#include "EnhancedControl.h"
#include "LinkText.h"
#include "../framework/Deprecated.h"
#include "../framework/Handles.h"
#include "../framework/TextCopy.h"

namespace trellwick {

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
/// makes; the tooltip window goes with the static's window. With
/// LINKSTYLE_HOVER_FONT, IsHovering says whether the pointer is over the link.
class CLinkLabel : public CEnhancedControl {
public:
    /// An unbound label with the LINKSTYLE_ flags in style.
    explicit CLinkLabel(DWORD style);
    /// Gives the static back (Detach) while the label is whole.
    ~CLinkLabel();

    /// The label's map: painting, the pointer, clicks, Enter and Space, focus
    /// and the accessible object; the rest goes to the static.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

    /// Once per window, right after the label is bound to it: gives the static
    /// SS_NOTIFY, makes the link font and the tooltip, takes the window text as
    /// the label text (and as the target when none is set), measures the link
    /// and reads the browser's link colours. AttachBySubclass calls it.
    void PrepareWindow() override;
    /// The LINKSTYLE_ flags; set before binding, as the set-up reads them.
    void SetLinkStyle(DWORD style) { linkStyle = style; }
    /// Copies the address to open; null leaves the label without one. False
    /// when the copy cannot be allocated; the label then has none.
    bool SetLinkTarget(const char* target);
    /// Copies the text to show. False when the copy cannot be allocated; the label then has none.
    bool SetLabelText(const char* text);
    /// Shows text over the link in place of the target.
    void SetTipText(const char* text);
    /// Shows the link as visited (or not), as opening it does.
    void SetVisited(bool isVisited);
    /// A link font of the label's own made anew from the font the label has
    /// now, and the link area and its tool with it. WM_SETFONT does the same
    /// once the label is set up (and gives the font to the static and the
    /// tooltip), and so does a change of DPI: this is for a font the label
    /// was not sent.
    void FollowFont();
    /// Opens the target through the shell, or tells the parent by the style.
    /// True when the parent was told or the shell took the target.
    bool Navigate();

    /// The text shown: the label text, or the target without one.
    const char* DisplayText() const { return labelText ? labelText.Get() : linkTarget.Get(); }
    /// Whether a click does anything: a target, or a style that tells the parent.
    bool IsLive() const { return linkTarget || (linkStyle & LINKSTYLE_SEND_COMMAND) != 0; }
    /// The LINKSTYLE_ flags.
    DWORD LinkStyle() const { return linkStyle; }
    /// The label's copy of the text to show, or null: in the process's code
    /// page, as the kit's char* texts are (a text read from the window is
    /// drawn and spoken from ShownText, whole, whatever that code page holds).
    const char* LabelText() const { return labelText.Get(); }
    /// What the label draws and screen readers hear, in UTF-16: the window's
    /// own text as read at set-up, or DisplayText converted; null without one.
    const wchar_t* ShownText() const { return shownText.Get(); }
    /// The label's copy of the address to open, or null.
    const char* LinkTarget() const { return linkTarget.Get(); }
    /// The link's area in client coordinates.
    const RECT& LinkRect() const { return linkRect; }
    /// Whether the link shows as visited.
    bool IsVisited() const { return visited != 0; }
protected:
    // For a label of the kit's own kind, and the kit's tests.
    /// Measures the link's area. False when there is no window or nothing to measure.
    bool ComputeLinkRect();
    /// Draws the text, the link in its colour and font, and the focus rectangle.
    void PaintLabel(HDC dc);
    /// Picture and frame statics paint themselves.
    bool PaintsItself() const { return paintsItself != 0; }
    /// The link's font, the label's own; null before set-up.
    HFONT LinkFont() const { return linkFont.Get(); }
    /// The font of the words around the link: the parent's, or the one WM_SETFONT gave.
    HFONT NormalFont() const { return normalFont; }
    /// The hand shown over the live link.
    HCURSOR LinkCursor() const { return linkCursor; }
    /// The link's colour before it was opened.
    COLORREF LinkColor() const { return linkColor; }
    /// The link's colour once opened.
    COLORREF VisitedColor() const { return visitedColor; }

private:
    // The background and the label; only a label that paints itself.
    void PaintControl(HDC dc) override;
    // Only a label that paints itself has an object of its own.
    CAccessibleProxy* MakeAccessible() override;
    // Gives the static the font the label was given.
    void OnDetach(HWND window) override;
    // The link font, area and tool anew from the font the label has now.
    void FollowDpi(UINT dpi) override;

    LRESULT HandleCreate();
    LRESULT HandleFocus();
    LRESULT HandleMouseMove(POINT point);
    LRESULT HandleMouseLeave();
    LRESULT HandleLButtonDown(POINT point);
    LRESULT HandleLButtonUp(POINT point);
    LRESULT HandleChar(WPARAM character);
    LRESULT HandleGetDlgCode();
    LRESULT HandleSetCursor();
    LRESULT HandleEnable();
    LRESULT HandleGetFont();
    LRESULT HandleSetFont(HFONT font, BOOL redraw);
    // Keeps the window's new UI state; a change of the focus cue repaints.
    LRESULT HandleUpdateUiState(WPARAM wParam, LPARAM lParam);
    LRESULT HandleActivate();

    void PaintBackground(HDC dc);
    // The link's colour for its state and the user's contrast setting.
    COLORREF LinkColorNow() const;
    // From normalFont, in the label's style; replaces a link font of its own.
    void MakeLinkFont();
    // MakeLinkFont, and the link's area and its tool with it.
    void RemakeLinkFont();
    // Tells screen readers of a new target: the value, and the name it gives
    // a label without text.
    void TargetChanged();
    void StopHovering();
    bool IsActivation(UINT msg) const;

    CUniqueText labelText;   // the text shown, or null
    CUniqueText linkTarget;  // the address to open, or null
    CUniqueWideText shownText;  // what is drawn and spoken, or null
    HCURSOR linkCursor;      // the system's hand cursor, shared
    CUniqueFont linkFont;    // made by the label from normalFont
    HFONT normalFont;        // the parent's font (or a stock one): never freed here
    RECT linkRect;           // the tooltip's tool 1 shows the target over it
    COLORREF linkColor;      // before the link was opened
    COLORREF visitedColor;   // once opened
    DWORD linkStyle;
    BYTE paintsItself : 1;
    BYTE visited : 1;   // set once the shell took the target

    // Kept for programs written against 1.x (see the guide's list of the
    // calls that changed in 2.0).
public:
    /// \deprecated Since 2.0 AttachBySubclass sets the label up
    /// (PrepareWindow). Kept for 1.x programs, which call it after binding:
    /// it then makes the link font, the link's area and its tool anew from
    /// the style set now, as FollowFont does; before binding it does nothing.
    TRELLWICK_DEPRECATED("AttachBySubclass sets the label up since 2.0: drop the call, or call FollowFont after a new style")
    void SetUpLabel();
};

/// The data-exchange entry of a label: on loading, attaches a label that has
/// no window yet to the dialog's control and sets it up. Saving does nothing.
void AttachLinkLabel(HWND dialog, int controlId, CLinkLabel& label, bool save);

}  // namespace trellwick
