#pragma once
/// \file
/// A control's own tooltip window.
#include <windows.h>
#include <commctrl.h>

/// A control's own tooltip window: created owned by the control, fed with the
/// control's mouse messages, and destroyed by the platform with its owner.
class CToolTipHelper {
public:
    CToolTipHelper();

    /// Creates the tooltip window, owned by owner, once: while it has one, a
    /// second call does nothing. No window when it cannot be created.
    void Create(HWND owner);
    /// For the owner's last message: its tooltip window has gone with it.
    void OwnerGone() { tipWindow = 0; }
    /// The tooltip window, or null when there is none.
    HWND Window() const { return tipWindow; }
    /// Fills a tool record of the size every version of the control takes.
    /// Tool id 0 makes the window itself the tool, registered with its parent.
    void FillToolInfo(TOOLINFOA* info, UINT flags, HWND window, UINT_PTR toolId, const RECT* rect,
                      const char* text, LPARAM lParam);
    /// Adds (or replaces) a tool showing text over rect of window; the control's
    /// answer to TTM_ADDTOOLA, 0 on failure. The tooltip copies the text.
    LRESULT AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId);
    /// A new area for a tool that keeps its text.
    void SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect);
    /// Turns the tooltip on or off.
    void Activate(BOOL active);
    /// Hands a mouse message of window to the tooltip; nothing without a tooltip window.
    void RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND tipWindow;  // destroyed with its owner
};
