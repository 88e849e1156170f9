#pragma once
/// \file
/// The system's visual style for what a control draws itself, looked up at
/// run time: without visual styles, or where a call fails, the control draws
/// its classic look.
#include <windows.h>
#include <uxtheme.h>

namespace trellwick {

/// A window's theme data for one class list, opened at its first use and
/// closed with the object or when the theme or the colours change.
class CThemeHandle {
public:
    /// No theme data asked yet.
    CThemeHandle() : theme(NULL), opened(false) {}
    /// Closes the theme data when it was opened.
    ~CThemeHandle() { Close(); }

    /// The theme data of window for classList (such as L"BUTTON"); null
    /// without visual styles. Asked once until Close.
    HTHEME For(HWND window, const wchar_t* classList);
    /// Closes the theme data; the next For opens it anew.
    void Close();

private:
    CThemeHandle(const CThemeHandle&);
    CThemeHandle& operator=(const CThemeHandle&);

    HTHEME theme;
    bool opened;  // For has asked since the last Close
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
