#pragma once
/// \file
/// Drawing ANSI text of the process's code page.
#include <windows.h>

namespace trellwick {

/// DrawTextA for text in the process's code page (GetACP), which may be
/// UTF-8: the text is converted by that code page and drawn by DrawTextW.
/// GDI's own "A" calls read text in the code page of the font's character
/// set, the system's, and would show any other text as other characters.
/// Text of ASCII bytes alone goes to DrawTextA as it is. A length of -1 takes
/// the text to its NUL. Returns what the drawing call returns.
int DrawAnsiText(HDC dc, const char* text, int length, RECT* rect, UINT format);

/// The DT_RTLREADING flag for a window whose text reads right to left: one
/// that is mirrored (WS_EX_LAYOUTRTL) or has WS_EX_RTLREADING, but not both,
/// as under mirroring WS_EX_RTLREADING reverses the reading again; 0 otherwise.
UINT ReadingOrderOf(HWND window);

}  // namespace trellwick
