#include "ColorSwatch.h"

#include <trellwick/controls/AccessibleProxy.h>

using namespace trellwick;

CColorSwatch::CColorSwatch() : color(0)
{
    name[0] = '\0';
}

void CColorSwatch::PrepareWindow()
{
    // Without SS_NOTIFY a static lets the mouse through to its parent, and the tooltip never hears it.
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (!(style & SS_NOTIFY))
        SetWindowLongA(hwnd, GWL_STYLE, style | SS_NOTIFY);
    ShowColor();
}

bool CColorSwatch::SetColor(COLORREF colour)
{
    CUniqueBrush made(CreateSolidBrush(colour));
    if (!made)
        return false;
    brush.Reset(made.Detach());
    color = colour;
    wsprintfA(name, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    if (hwnd)
        ShowColor();
    return true;
}

void CColorSwatch::ShowColor()
{
    SetWindowTextA(hwnd, name);
    toolTip.Show(hwnd, name, NULL, 0);
    InvalidateRect(hwnd, NULL, TRUE);
    NotifyChange(EVENT_OBJECT_NAMECHANGE);
}

void CColorSwatch::PaintControl(HDC dc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush.Get());
}

CAccessibleProxy* CColorSwatch::MakeAccessible()
{
    // The static's standard object reads the name, but calls the swatch text.
    return CAccessibleProxy::Create(hwnd, ROLE_SYSTEM_GRAPHIC, NULL);
}
