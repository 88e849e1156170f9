#pragma once
#include <windows.h>
#include <commctrl.h>

// A control's own tooltip window: created owned by the control, fed with the
// control's mouse messages, and destroyed by the platform with its owner.
class CToolTipHelper {
public:
    CToolTipHelper();

    // tipWindow stays null when the window cannot be created.
    void Create(HWND owner);
    // Tool id 0 makes the window itself the tool, registered with its parent.
    void FillToolInfo(TOOLINFOA* info, UINT flags, HWND window, UINT_PTR toolId, const RECT* rect,
                      const char* text, LPARAM lParam);
    LRESULT AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId);
    // A new area for a tool that keeps its text.
    void SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect);
    void Activate(BOOL active);
    void RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND tipWindow;
};
