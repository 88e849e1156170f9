#pragma once
#include <trellwick/controls/EnhancedControl.h>
#include <trellwick/framework/Handles.h>

// A static turned into a colour swatch: it paints its colour over its whole
// client area and shows it as "#RRGGBB" in a tooltip made at the first
// pointer; the same text is the static's own, which its standard screen-reader
// object reads as the name. It owns the brush it paints with.
class CColorSwatch : public CEnhancedControl {
public:
    CColorSwatch();

    // The swatch's map: the tooltip, erasing and painting; the rest goes to the static.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

    // Once after binding: makes the static report the mouse, asks for the
    // tooltip and shows colour.
    bool SetUpSwatch(COLORREF colour);
    // Shows colour: paints it, names it and tips it. False when its brush
    // cannot be made; the swatch then keeps the colour it had.
    bool SetColor(COLORREF colour);

    COLORREF Color() const { return color; }

private:
    void PaintControl(HDC dc) override;

    CUniqueBrush brush;  // made by the swatch, freed with it or with the next colour
    COLORREF color;
    char name[8];        // "#RRGGBB"
};
