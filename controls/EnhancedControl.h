#pragma once
/// \file
/// What every enhanced control shares: its tooltip, its screen-reader object
/// and the map entries that each of them would otherwise repeat.
#include <windows.h>

#include "AccessibleSlot.h"
#include "ToolTipHelper.h"
#include "../framework/ControlWindow.h"

namespace trellwick {

class CAccessibleProxy;

/// Kinds of an enhanced control, which a control's constructor gives its
/// base; a control of none takes no keys and shows no focus.
enum EnhancedControlKind {
    /// The control takes the focus and shows it: it repaints as it gains or
    /// loses the focus and as it is enabled or disabled (telling screen
    /// readers of the latter), keeps the window's keyboard cues
    /// (WM_UPDATEUISTATE) and repaints when the focus cue comes or goes.
    ECK_FOCUSABLE = 0x01
};

/// The kind of a control that takes keys, a type of its own so that only a
/// program with such a control links what it adds.
enum EnhancedKeyControlKind {
    /// Focusable, and takes the arrow keys, with which a dialog would
    /// otherwise move the focus: WM_GETDLGCODE adds DLGC_WANTARROWS, a press
    /// of the left button (or the second of a double click) gives the control
    /// the focus (a static's procedure does not take it) and goes to OnPress,
    /// a key to OnKeyDown, and the set-up gives the window WS_TABSTOP and, to
    /// a static, SS_NOTIFY, without which the static lets the mouse through
    /// to its parent (with it, the static's procedure tells the parent
    /// STN_ENABLE and STN_DISABLE as well).
    ECK_TAKES_ARROWS = 0x02 | ECK_FOCUSABLE
};

/// The base of the kit's controls: a control bound by subclassing, with its
/// tooltip (asked for in the set-up, made at the first pointer), its
/// screen-reader object (made at the first request) and the entries every such
/// map has. A control's map lists its own entries after one line that hands
/// the message to this map first; it implements PaintControl to paint itself
/// and MakeAccessible when it answers screen readers.
class CEnhancedControl : public CControlWindow {
public:
    /// Detach, so that the window is given back while the control's own parts are whole.
    ~CEnhancedControl();
    /// The shared entries, for a control's map to call first: the mouse
    /// messages to the tooltip (and on), WM_ERASEBKGND, WM_PAINT and
    /// WM_PRINTCLIENT by PaintControl (not for a control that draws from the
    /// reflected WM_DRAWITEM), new colours or theme by HandleColourChange (and
    /// on), a new DPI by HandleDpiChange (and on), and WM_GETOBJECT with the
    /// object of MakeAccessible; for the ECK_ kinds, WM_SETFOCUS and
    /// WM_KILLFOCUS (repaint, and on), WM_ENABLE (state change, and on),
    /// WM_UPDATEUISTATE and, with ECK_TAKES_ARROWS, WM_GETDLGCODE, the press
    /// that focuses (and OnPress) and WM_KEYDOWN (OnKeyDown).
    /// Map id 0 only.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;
    /// Retires the accessible object and destroys the tooltip with the window;
    /// a control that overrides it calls this one too.
    void OnLastMessage(HWND lastHwnd) override;
    /// Once after binding: with ECK_TAKES_ARROWS, WS_TABSTOP and, for a
    /// static, SS_NOTIFY. A control that overrides it calls this one first.
    void PrepareWindow() override;
    /// Whether a control of the ECK_ kinds has the focus.
    bool IsFocused() const { return focused != 0; }
    /// The control's tooltip.
    const CToolTipHelper& ToolTip() const { return toolTip; }
    /// The font of the tooltip's text, for a font the control was not given
    /// by WM_SETFONT (which the tooltip follows); null for the tooltip's own.
    /// The font stays the caller's.
    void SetToolTipFont(HFONT font) { toolTip.SetFont(font); }
    /// The DPI the control made its fonts, theme data and pictures at: its
    /// window's, or the last change's (HandleDpiChange).
    UINT ControlDpi();

    /// Whether the pointer is over the part of the control that hovers, for
    /// a control that tracks it (TrackHover).
    bool IsHovering() const { return hovering != 0; }

    BOOL handled;  ///< the handled flag of the map's entries

protected:
    /// An unbound control of the ECK_ kinds given, without tooltip or
    /// screen-reader object.
    explicit CEnhancedControl(EnhancedControlKind controlKind = EnhancedControlKind());
    /// An unbound control that takes keys (ECK_TAKES_ARROWS), without tooltip
    /// or screen-reader object.
    explicit CEnhancedControl(EnhancedKeyControlKind controlKind);

    /// Entry for the mouse messages: hands each to the tooltip and lets it go on.
    LRESULT RelayToTip(UINT msg, WPARAM wParam, LPARAM lParam);
    /// Entry for WM_ERASEBKGND: nothing to erase, as PaintControl covers the client area.
    LRESULT HandleEraseBackground() { return 1; }
    /// Entry for WM_PAINT and WM_PRINTCLIENT: PaintControl into the DC that
    /// came with the message, or else between BeginPaint and EndPaint.
    LRESULT HandlePaint(HDC dc);
    /// Entry for WM_GETOBJECT, last in the map: the answer with the object of
    /// MakeAccessible, made at the first request for the client area. Other
    /// requests, or without an object, go on to the control's own procedure,
    /// whose answer is better than none.
    LRESULT HandleGetObject(WPARAM wParam, LPARAM lParam);
    /// Entry for a change of colours, of high contrast or of the theme
    /// (IsColourChange): drops what the control made from the old ones
    /// (DropColourResources) and repaints it; the message goes on to the
    /// control's own procedure.
    LRESULT HandleColourChange();

    /// Entry for WM_SETFOCUS and WM_KILLFOCUS: keeps IsFocused, repaints, and on.
    LRESULT HandleFocus(bool gained);
    /// Entry for WM_ENABLE: the state change (the platform tells screen
    /// readers of none for a control that paints itself), and on.
    LRESULT HandleEnable();
    /// Entry for WM_UPDATEUISTATE: keeps the window's new UI state; a change of
    /// the focus cue repaints the focused control. The control's own procedure
    /// never sees it, as it would paint cues of its own.
    LRESULT HandleUpdateUiState(WPARAM wParam, LPARAM lParam);
    /// Entry for WM_GETDLGCODE with ECK_TAKES_ARROWS: the procedure's answer
    /// and DLGC_WANTARROWS.
    LRESULT HandleGetDlgCode(WPARAM wParam, LPARAM lParam);
    /// Entry for the left button's press with ECK_TAKES_ARROWS: the focus to
    /// an enabled control, then OnPress; on unless OnPress took it.
    LRESULT HandlePress(LPARAM lParam);
    /// Entry for WM_KEYDOWN with ECK_TAKES_ARROWS: OnKeyDown; on unless it
    /// took the key.
    LRESULT HandleKeyDown(WPARAM key);

    /// A press of the left button at point (client coordinates, which run
    /// from the line's start in a mirrored window too), with ECK_TAKES_ARROWS:
    /// true when the control took it, which then goes no further (a static
    /// with SS_NOTIFY would tell the parent STN_CLICKED or STN_DBLCLK).
    /// None is taken unless overridden.
    virtual bool OnPress(POINT point);
    /// A key pressed while the control has the focus, with ECK_TAKES_ARROWS:
    /// true when the control took it (ArrowStep reads the arrows). None is
    /// taken unless overridden.
    virtual bool OnKeyDown(WPARAM key);

    /// Drops the brushes, theme data and fonts that the control made from the
    /// colours or the theme; it makes them anew when it next paints.
    virtual void DropColourResources();

    /// Entry for WM_DPICHANGED_AFTERPARENT, from the platform (wParam 0: the
    /// window's DPI) or from the kit's dialogs (wParam the new DPI): at a DPI
    /// other than ControlDpi, the tooltip's font at it, FollowDpi, and a
    /// repaint; the message goes on to the control's own procedure.
    LRESULT HandleDpiChange(WPARAM wParam);
    /// Remakes what the control made at the old DPI but its tooltip's font and
    /// its theme data (CThemeHandle::For at ControlDpi reopens it): its own
    /// fonts, pictures and measures. Nothing here.
    virtual void FollowDpi(UINT dpi);

    /// Retires the accessible object, destroys the tooltip and repaints the
    /// window, which paints itself from now on; a control that overrides it
    /// calls this one too.
    void OnDetach(HWND window) override;
    /// Draws the whole control into dc.
    virtual void PaintControl(HDC dc);
    /// The control's screen-reader object, connected; null when it cannot be
    /// made, or to leave screen readers to the control's own procedure.
    virtual CAccessibleProxy* MakeAccessible();

    /// Turns the tooltip on with text for the tool toolId (0: the whole
    /// window) over area, in place of the text it had.
    void ShowToolText(const char* text, const RECT* area, UINT_PTR toolId);
    /// Tells screen readers that the control's accessible name, value or
    /// state changed: event is EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE
    /// or EVENT_OBJECT_STATECHANGE.
    void NotifyChange(DWORD event) const;

    /// InvalidateRect and UpdateWindow, so that the new state shows at once.
    void Repaint();
    /// Repaints the look of a new state and tells screen readers of it.
    void StateChanged();
    /// Whether the focused control draws its focus rectangle now, by the rule
    /// of ShowsFocusCues (controls/FocusCues.h).
    bool ShowsFocusRect() const;
    /// Tells the parent of the control's notification code by WM_COMMAND,
    /// with the control's id and window, as the platform's controls do.
    /// The parent reads the new value from the control.
    void NotifyParent(WORD code) const;
    /// Fills the client area with the ground the parent gives a static
    /// (WM_CTLCOLORSTATIC), which also leaves the parent's text colour in dc;
    /// the dialog's face when the parent gives none. For a control that does
    /// not cover its whole area.
    void FillParentGround(HDC dc) const;
    /// The step of an arrow key along the line: +1 for the arrow that points to
    /// the line's end (Right, or Left in a mirrored window, whose line runs
    /// right to left) and for Up, -1 for the other two, 0 for any other key.
    int ArrowStep(WPARAM key) const;

    CToolTipHelper toolTip;      ///< asked for by the control's set-up, made at the first pointer
    CAccessibleSlot accessible;  ///< the object of MakeAccessible, made at the first request
    DWORD focused : 1;           ///< a control of the ECK_ kinds has the focus

    /// Hover tracking, for a control that shows the pointer over it: the
    /// pointer is over the part that hovers (over) or has left it (from
    /// WM_MOUSEMOVE, or false at WM_MOUSELEAVE). The one place a change of
    /// IsHovering shows: it repaints area (null: the whole control) at once,
    /// tells screen readers of the state when tell says so, and then,
    /// entering, asks for WM_MOUSELEAVE. True when IsHovering changed.
    bool TrackHover(bool over, const RECT* area, bool tell);

    /// Set by a control that draws from the reflected WM_DRAWITEM: the shared
    /// entries leave erasing and painting to the button's own procedure.
    bool drawsFromDrawItem;

private:
    // What ECK_TAKES_ARROWS adds: its entries and its set-up.
    struct ArrowKeyEntries {
        /// The entries of WM_GETDLGCODE, the press and WM_KEYDOWN.
        BOOL (*route)(CEnhancedControl& control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
        /// WS_TABSTOP, and SS_NOTIFY for a static.
        void (*prepare)(CEnhancedControl& control);
    };
    static const ArrowKeyEntries takesArrows;
    static BOOL RouteArrowKeys(CEnhancedControl& control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    static void PrepareForArrows(CEnhancedControl& control);

    DWORD controlKind : 2;
    const ArrowKeyEntries* arrowKeys;  // null but for ECK_TAKES_ARROWS
    UINT followedDpi;  // ControlDpi's; 0 until asked or changed
    BYTE hovering;     // TrackHover's
};

}  // namespace trellwick
