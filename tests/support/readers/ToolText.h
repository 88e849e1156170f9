#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

// What the tooltip window holds for a tool, read in the "W" form, whose
// buffer is not cut at 80 bytes as Wine's "A" form is. Id 0 names the
// window's own tool (TTF_IDISHWND: its parent and its handle).
inline std::wstring ToolTextW(HWND tip, HWND window, UINT_PTR id)
{
    static wchar_t text[1024];
    text[0] = L'\0';
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = id ? window : GetParent(window);
    info.uId = id ? id : reinterpret_cast<UINT_PTR>(window);
    info.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
    return text;
}
