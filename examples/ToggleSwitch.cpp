#include "ToggleSwitch.h"

#include <trellwick/framework/DrawAnsiText.h>
#include <trellwick/framework/Dpi.h>
#include <trellwick/framework/Handles.h>
#include <trellwick/framework/TextCopy.h>

CToggleSwitch::CToggleSwitch() : CEnhancedButton(EBS_CHECK_LIKE | EBS_DOUBLE_CLICK_PRESSES)
{
}

void CToggleSwitch::PaintControl(HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const UINT dpi = WindowDpi(hwnd);

    // The track: twice as long as it is high, at the start of the line (the
    // right end in a mirrored window, whose DC is mirrored too).
    int high = ScaleToDpi(14, dpi);
    if (high > client.bottom)
        high = client.bottom;
    RECT track = {0, (client.bottom - high) / 2, 2 * high, 0};
    track.bottom = track.top + high;
    const int trackColour = !enabled ? COLOR_GRAYTEXT : IsChecked() ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
    CSelectObject pen(dc, GetStockObject(NULL_PEN));
    CSelectObject fill(dc, GetSysColorBrush(trackColour));
    RoundRect(dc, track.left, track.top, track.right + 1, track.bottom + 1, high, high);
    const int inset = ScaleToDpi(2, dpi);
    const int knobLeft = IsChecked() ? track.right - high + inset : track.left + inset;
    fill.Select(GetSysColorBrush(COLOR_WINDOW));
    Ellipse(dc, knobLeft, track.top + inset, knobLeft + high - 2 * inset + 1, track.bottom - inset + 1);

    CUniqueText text;
    if (!CopyWindowText(hwnd, text) || !text.Get()[0])
        return;
    RECT line = client;
    line.left = track.right + ScaleToDpi(6, dpi);
    CSelectObject font(dc, reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ReadingOrderOf(hwnd);
    DrawAnsiText(dc, text.Get(), -1, &line, format);
    if (ShowsFocusRect()) {
        // Around the text alone, as a check box draws it.
        line.top = 0;
        DrawAnsiText(dc, text.Get(), -1, &line, format | DT_CALCRECT);
        OffsetRect(&line, 0, (client.bottom - line.bottom) / 2);
        InflateRect(&line, 2, 1);
        DrawFocusRect(dc, &line);
    }
}
