#pragma once
/// \file
/// What every enhanced control shares: its tooltip, its screen-reader object
/// and the map entries that each of them would otherwise repeat.
#include <windows.h>

#include "AccessibleSlot.h"
#include "ToolTipHelper.h"
#include "../framework/ControlWindow.h"

class CAccessibleProxy;

/// The base of the kit's controls: a control bound by subclassing, with its
/// tooltip (asked for in the set-up, made at the first pointer), its
/// screen-reader object (made at the first request) and the entries every such
/// map has. A control writes its map in the one shape and calls these entries
/// where its list has them; it implements PaintControl when it paints itself
/// and MakeAccessible when it answers screen readers.
class CEnhancedControl : public CControlWindow {
public:
    /// Retires the accessible object and forgets the tooltip with the window;
    /// a control that overrides it calls this one too.
    void OnLastMessage(HWND lastHwnd) override;
    /// The control's tooltip.
    const CToolTipHelper& ToolTip() const { return toolTip; }

    BOOL handled;  ///< the handled flag of the map's entries

protected:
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
};
