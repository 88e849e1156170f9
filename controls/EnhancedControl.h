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
    /// object of MakeAccessible. Map id 0 only.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;
    /// Retires the accessible object and destroys the tooltip with the window;
    /// a control that overrides it calls this one too.
    void OnLastMessage(HWND lastHwnd) override;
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
    /// An unbound control, without tooltip or screen-reader object.
    CEnhancedControl();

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

    CToolTipHelper toolTip;      ///< asked for by the control's set-up, made at the first pointer
    CAccessibleSlot accessible;  ///< the object of MakeAccessible, made at the first request
    /// Hover tracking, for a control that shows the pointer over it: the
    /// pointer is over the part that hovers (over) or has left it (from
    /// WM_MOUSEMOVE, or false at WM_MOUSELEAVE). A change of IsHovering runs
    /// HoverChanged, and then, entering, asks for WM_MOUSELEAVE. True when
    /// IsHovering changed.
    bool TrackHover(bool over);
    /// Shows a change of IsHovering: repaints what shows it. Nothing here.
    virtual void HoverChanged();

    /// Set by a control that draws from the reflected WM_DRAWITEM: the shared
    /// entries leave erasing and painting to the button's own procedure.
    bool drawsFromDrawItem;

private:
    UINT followedDpi;  // ControlDpi's; 0 until asked or changed
    BYTE hovering;     // TrackHover's
};

}  // namespace trellwick
