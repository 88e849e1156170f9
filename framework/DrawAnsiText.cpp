#include "framework/DrawAnsiText.h"

#include "framework/Memory.h"

namespace trellwick {

namespace {

// Room for a label's words without a heap block.
enum { LOCAL_CHARACTERS = 256 };

bool IsAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (static_cast<BYTE>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

int DrawAnsiText(HDC dc, const char* text, int length, RECT* rect, UINT format)
{
    if (length < 0)
        length = lstrlenA(text);
    if (IsAscii(text, length))
        return DrawTextA(dc, text, length, rect, format);
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
    wchar_t local[LOCAL_CHARACTERS];
    wchar_t* converted = local;
    if (wide > LOCAL_CHARACTERS)
        converted = static_cast<wchar_t*>(MemRealloc(NULL, static_cast<size_t>(wide) * sizeof(wchar_t)));
    // Without room the "A" call still draws, in the font's code page.
    if (wide <= 0 || !converted)
        return DrawTextA(dc, text, length, rect, format);
    MultiByteToWideChar(CP_ACP, 0, text, length, converted, wide);
    const int drawn = DrawTextW(dc, converted, wide, rect, format);
    if (converted != local)
        MemFree(converted);
    return drawn;
}

UINT ReadingOrderOf(HWND window)
{
    // Under mirroring WS_EX_RTLREADING turns the reading back to left to right.
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    const bool mirrored = (exStyle & WS_EX_LAYOUTRTL) != 0;
    const bool reversed = (exStyle & WS_EX_RTLREADING) != 0;
    return mirrored != reversed ? DT_RTLREADING : 0;
}

}  // namespace trellwick
