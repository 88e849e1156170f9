#pragma once
/// \file
/// Drawing text of the process code page.
#include <windows.h>

/// DrawTextA for text in the process code page (CP_ACP), which may be UTF-8:
/// GDI's own "A" calls convert by the code page of the font's character set
/// and ignore the process's, so the text goes to DrawTextW, converted with
/// CP_ACP. Same arguments and result as DrawTextA; a length of -1 means
/// NUL-ended.
int DrawAnsiText(HDC dc, const char* text, int length, RECT* rect, UINT format);

/// The DT_RTLREADING flag for a window whose text reads right to left (a
/// mirrored window, or one with WS_EX_RTLREADING); 0 otherwise.
UINT ReadingOrderOf(HWND window);
