#pragma once
/// \file
/// A control's own tooltip window.
#include <windows.h>
#include <commctrl.h>

#include "../framework/Handles.h"

namespace trellwick {

/// A control's own tooltip window: made for the control, fed with the
/// control's mouse messages, and destroyed with the control's window (its
/// owner is the control's top-level window, as a pop-up's always is).
/// The window is made when it is first needed, at the first mouse message
/// handed to RelayEvent: until then the tools, areas and the activation asked
/// for are kept here, and given to the window, in order, when it is made.
class CToolTipHelper {
public:
    /// A helper without owner or tooltip.
    CToolTipHelper();

    /// Asks for a tooltip window owned by owner, once: while one is asked
    /// for, a second call does nothing. The window is made by the first
    /// RelayEvent, or by MakeWindow.
    void Create(HWND owner);
    /// Whether Create was called and the window was not found impossible.
    bool IsWanted() const { return owner != 0; }
    /// Makes the window now, if it is wanted and not made yet; the window, or
    /// null when there is none.
    HWND MakeWindow();
    /// For the owner's last message: its tooltip window has gone with it.
    void OwnerGone();
    /// For an owner given back before its last message: destroys the tooltip
    /// window, and the tooltip is no longer wanted.
    void Destroy();
    /// The font of the tooltip's text, now and for a window made later; null
    /// for the tooltip's own. The font stays the caller's and must outlive its use.
    void SetFont(HFONT font);
    /// The tooltip window, or null while it is not made (or cannot be).
    HWND Window() const { return tipWindow; }
    /// Fills a tool record of the size every version of the control takes.
    /// Tool id 0 makes the window itself the tool, registered with its parent.
    void FillToolInfo(TOOLINFOA* info, UINT flags, HWND window, UINT_PTR toolId, const RECT* rect,
                      const char* text, LPARAM lParam);
    /// Adds a tool showing text over rect of window; the control's answer to
    /// TTM_ADDTOOLA, 0 on failure, and TRUE while the tool is kept for the
    /// window to come. The text is copied.
    LRESULT AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId);
    /// Shows text for the tool of window and toolId, over rect when one is
    /// given: the tool's text (and area) replaced when there is such a tool
    /// (TTM_UPDATETIPTEXTA, or in the tools kept for the window to come), a
    /// new tool otherwise, so that a window and id never have two. The text is
    /// copied. False when there is no tooltip to take it.
    bool SetTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId);
    /// A new area for a tool that keeps its text.
    void SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect);
    /// Turns the tooltip on or off.
    void Activate(BOOL active);
    /// Hands a mouse message of window to the tooltip, making the window first
    /// when it is wanted and not made yet.
    void RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    /// For a change of the owner's DPI: the tooltip's font made at dpi, now or
    /// when the window is made, and kept here for the window's life, unless
    /// SetFont gave it a font of the control's. The
    /// tooltip makes its own font once, at the system DPI, and is no child
    /// that the change of DPI reaches; a window made with no change asked
    /// takes its owner's DPI.
    void ScaleFontForDpi(UINT dpi);

private:
    CToolTipHelper(const CToolTipHelper&);
    CToolTipHelper& operator=(const CToolTipHelper&);

    enum { KEPT_TOOLS = 4, KEPT_TEXT = 384 };
    enum Activation { NOT_ASKED, ACTIVE, INACTIVE };

    // Keeps a tool for the window to come, its text copied into keptText;
    // false when it does not fit, and the window must be made for it.
    bool KeepTool(const TOOLINFOA& tool);
    // The kept tool of the window and id of info, or null.
    TOOLINFOA* KeptTool(const TOOLINFOA& info);
    // Copies text into keptText; null when it does not fit. Texts the
    // control loads itself (a callback, a resource id) are kept as they are.
    const char* KeepText(const char* text);
    // Gives the window the font given, or the one of fontDpi.
    void ApplyFont();

    HWND owner;      // while the window is wanted
    HWND tipWindow;  // destroyed with its owner
    HFONT givenFont;         // SetFont's, the caller's; null for none
    UINT fontDpi;            // the DPI of scaledFont; 0 while the tooltip keeps its own
    CUniqueFont scaledFont;  // made for fontDpi, kept for the window's life
    BYTE activation;
    BYTE keptTools;
    WORD keptTextUsed;
    TOOLINFOA kept[KEPT_TOOLS];
    char keptText[KEPT_TEXT];
};

}  // namespace trellwick
