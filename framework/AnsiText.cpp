#include "framework/AnsiText.h"

#include "framework/Memory.h"

namespace {

// Labels are short: this covers them without a heap block.
const int STACK_CHARS = 512;

}  // namespace

int DrawAnsiText(HDC dc, const char* text, int length, RECT* rect, UINT format)
{
    if (length == 0)
        return DrawTextW(dc, L"", 0, rect, format);
    WCHAR stackText[STACK_CHARS];
    WCHAR* wide = stackText;
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text, length, stackText, STACK_CHARS);
    if (wideLength == 0) {
        wideLength = MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
        wide = wideLength > 0 ? static_cast<WCHAR*>(MemRealloc(NULL, wideLength * sizeof(WCHAR))) : NULL;
        if (!wide)
            return DrawTextA(dc, text, length, rect, format);
        MultiByteToWideChar(CP_ACP, 0, text, length, wide, wideLength);
    }
    // A NUL-ended text converts with its NUL, which DrawTextW does not draw.
    if (length < 0)
        --wideLength;
    int result = DrawTextW(dc, wide, wideLength, rect, format);
    if (wide != stackText)
        MemFree(wide);
    return result;
}

UINT ReadingOrderOf(HWND window)
{
    return (GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) ? DT_RTLREADING : 0;
}
