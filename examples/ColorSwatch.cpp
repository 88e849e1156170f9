/*
 * Turns a static control into a swatch that draws, names and tips one colour. SetUpSwatch prepares
 * the bound window and hands over to SetColor, which makes the brush that PaintControl later fills
 * the client area with.
 */
#include "ColorSwatch.h"

#include <trellwick/framework/MessageMap.h>

CColorSwatch::CColorSwatch() : color(0)
{
    name[0] = '\0';
}

BOOL CColorSwatch::RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (IsMouseMessage(msg) && RunHandler(this, result, [&] { return RelayToTip(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_ERASEBKGND && RunHandler(this, result, [&] { return HandleEraseBackground(); }))
        return TRUE;
    if (IsPaintMessage(msg) && RunHandler(this, result, [&] { return HandlePaint(reinterpret_cast<HDC>(wParam)); }))
        return TRUE;
    return FALSE;
}

bool CColorSwatch::SetUpSwatch(COLORREF colour)
{
    // Without SS_NOTIFY a static lets the mouse through to its parent, and the tooltip never hears it.
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (!(style & SS_NOTIFY))
        SetWindowLongA(hwnd, GWL_STYLE, style | SS_NOTIFY);
    toolTip.Create(hwnd);
    return SetColor(colour);
}

bool CColorSwatch::SetColor(COLORREF colour)
{
    // The new brush is made first, so a failure leaves the old brush, colour and name in step.
    CUniqueBrush made(CreateSolidBrush(colour));
    if (!made)
        return false;
    brush.Reset(made.Detach());
    color = colour;
    // RGB(0x2E, 0x8B, 0x57) gives "#2E8B57": seven characters and the NUL fill name exactly.
    wsprintfA(name, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    // Before binding there is no window to update, so the colour and its name are just stored.
    if (!hwnd)
        return true;
    SetWindowTextA(hwnd, name);
    ShowToolText(name, NULL, 0);
    InvalidateRect(hwnd, NULL, TRUE);
    NotifyChange(EVENT_OBJECT_NAMECHANGE);
    return true;
}

void CColorSwatch::PaintControl(HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush.Get());
}
