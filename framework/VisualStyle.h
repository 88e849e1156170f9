#pragma once
/// \file
/// The system's visual style for what a control draws itself, looked up at
/// run time: without visual styles, or where a call fails, the control draws
/// its classic look.
#include <windows.h>
#include <uxtheme.h>

namespace trellwick {

/// A window's theme data for one class list, opened at its first use and
/// closed with the object, when the theme or the colours change, or when it
/// is next asked for at another DPI.
class CThemeHandle {
public:
    /// No theme data asked yet.
    CThemeHandle() : theme(NULL), opened(false), openedDpi(0) {}
    /// Closes the theme data when it was opened.
    ~CThemeHandle() { Close(); }

    /// The theme data of window for classList (such as L"BUTTON"); null
    /// without visual styles. Asked once until Close or another dpi: at dpi
    /// (OpenThemeDataForDpi) where the platform has it, else the window's own
    /// (OpenThemeData, which a per-monitor v2 window's DPI decides); 0 for
    /// the window's own.
    HTHEME For(HWND window, const wchar_t* classList, UINT dpi = 0);
    /// Closes the theme data; the next For opens it anew.
    void Close();

private:
    CThemeHandle(const CThemeHandle&);
    CThemeHandle& operator=(const CThemeHandle&);

    HTHEME theme;
    bool opened;     // For has asked since the last Close
    UINT openedDpi;  // the dpi For was given when it asked
};

/// Draws the theme's part in the state over rect of dc, with what lies
/// behind window first where the part lets it show through. False when the
/// theme could not draw it.
bool DrawThemePart(HTHEME theme, HWND window, HDC dc, int part, int state, const RECT& rect);
/// SetWindowTheme, where uxtheme has it: the visual style's names that
/// window draws by; nothing without it.
void SetThemeNames(HWND window, const wchar_t* subAppName, const wchar_t* idList);
/// The part's content area within rect; rect itself when the theme cannot say.
RECT ThemePartContent(HTHEME theme, HDC dc, int part, int state, const RECT& rect);

}  // namespace trellwick
