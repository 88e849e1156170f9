#include "framework/VisualStyle.h"

#include "framework/SystemLibrary.h"

namespace trellwick {

namespace {

typedef HTHEME(WINAPI* OpenThemeDataCall)(HWND, LPCWSTR);
typedef HTHEME(WINAPI* OpenThemeDataForDpiCall)(HWND, LPCWSTR, UINT);
typedef HRESULT(WINAPI* CloseThemeDataCall)(HTHEME);
typedef HRESULT(WINAPI* DrawThemeBackgroundCall)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef BOOL(WINAPI* IsThemeBackgroundPartiallyTransparentCall)(HTHEME, int, int);
typedef HRESULT(WINAPI* DrawThemeParentBackgroundCall)(HWND, HDC, const RECT*);
typedef HRESULT(WINAPI* GetThemeBackgroundContentRectCall)(HTHEME, HDC, int, int, const RECT*, RECT*);
typedef HRESULT(WINAPI* SetWindowThemeCall)(HWND, LPCWSTR, LPCWSTR);

struct ThemeCalls {
    OpenThemeDataCall openThemeData;
    OpenThemeDataForDpiCall openThemeDataForDpi;  // Windows 10 1703 and later
    CloseThemeDataCall closeThemeData;
    DrawThemeBackgroundCall drawThemeBackground;
    IsThemeBackgroundPartiallyTransparentCall isPartiallyTransparent;
    DrawThemeParentBackgroundCall drawParentBackground;
    GetThemeBackgroundContentRectCall contentRect;
    SetWindowThemeCall setWindowTheme;
};

template <typename Call>
void Find(HMODULE library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Looked up once, at the first paint that asks: a handle of theme data can
// only come from the library, which then stays loaded.
const ThemeCalls& Calls()
{
    static ThemeCalls calls;
    static bool found = false;
    if (found)
        return calls;
    found = true;
    // The common controls of version 6 have it loaded already.
    HMODULE uxtheme = GetModuleHandleA("uxtheme.dll");
    if (!uxtheme)
        uxtheme = LoadSystemLibrary("uxtheme.dll");
    if (!uxtheme)
        return calls;
    Find(uxtheme, "OpenThemeData", calls.openThemeData);
    Find(uxtheme, "OpenThemeDataForDpi", calls.openThemeDataForDpi);
    Find(uxtheme, "CloseThemeData", calls.closeThemeData);
    Find(uxtheme, "DrawThemeBackground", calls.drawThemeBackground);
    Find(uxtheme, "IsThemeBackgroundPartiallyTransparent", calls.isPartiallyTransparent);
    Find(uxtheme, "DrawThemeParentBackground", calls.drawParentBackground);
    Find(uxtheme, "GetThemeBackgroundContentRect", calls.contentRect);
    Find(uxtheme, "SetWindowTheme", calls.setWindowTheme);
    // Theme data that could not be drawn or closed is never opened.
    if (!calls.closeThemeData || !calls.drawThemeBackground) {
        calls.openThemeData = NULL;
        calls.openThemeDataForDpi = NULL;
    }
    return calls;
}

}  // namespace

HTHEME CThemeHandle::For(HWND window, const wchar_t* classList, UINT dpi)
{
    // Theme data is made for one DPI: its parts' sizes and margins are of it.
    if (opened && dpi != openedDpi)
        Close();
    if (!opened) {
        opened = true;
        openedDpi = dpi;
        const ThemeCalls& calls = Calls();
        if (dpi && calls.openThemeDataForDpi)
            theme = calls.openThemeDataForDpi(window, classList, dpi);
        else
            theme = calls.openThemeData ? calls.openThemeData(window, classList) : NULL;
    }
    return theme;
}

void CThemeHandle::Close()
{
    if (theme)
        Calls().closeThemeData(theme);
    theme = NULL;
    opened = false;
}

bool DrawThemePart(HTHEME theme, HWND window, HDC dc, int part, int state, const RECT& rect)
{
    const ThemeCalls& calls = Calls();
    if (!theme || !calls.drawThemeBackground)
        return false;
    if (calls.isPartiallyTransparent && calls.drawParentBackground && calls.isPartiallyTransparent(theme, part, state))
        calls.drawParentBackground(window, dc, &rect);
    return SUCCEEDED(calls.drawThemeBackground(theme, dc, part, state, &rect, NULL));
}

void SetThemeNames(HWND window, const wchar_t* subAppName, const wchar_t* idList)
{
    const ThemeCalls& calls = Calls();
    if (calls.setWindowTheme)
        calls.setWindowTheme(window, subAppName, idList);
}

RECT ThemePartContent(HTHEME theme, HDC dc, int part, int state, const RECT& rect)
{
    RECT content = rect;
    const ThemeCalls& calls = Calls();
    if (!theme || !calls.contentRect || FAILED(calls.contentRect(theme, dc, part, state, &rect, &content)))
        return rect;
    return content;
}

}  // namespace trellwick
