#pragma once
#include <trellwick/controls/EnhancedControl.h>
#include <trellwick/framework/Handles.h>

// A static turned into a colour swatch: it paints its colour over its whole
// client area and shows it as "#RRGGBB" in a tooltip made at the first
// pointer; the same text is the static's own, which screen readers read as the
// name of a picture. It owns the brush it paints with. Its map is the kit's:
// the tooltip, erasing, painting and the screen-reader object.
class CColorSwatch : public trellwick::CEnhancedControl {
public:
    CColorSwatch();

    // Once after binding (AttachBySubclass calls it): makes the static report
    // the mouse, asks for the tooltip and shows the colour set.
    void PrepareWindow() override;
    // Shows colour, before or after binding: paints it, names it and tips it.
    // False when its brush cannot be made; the swatch then keeps the colour it had.
    bool SetColor(COLORREF colour);

    COLORREF Color() const { return color; }

private:
    void PaintControl(HDC dc) override;
    trellwick::CAccessibleProxy* MakeAccessible() override;
    void ShowColor();

    trellwick::CUniqueBrush brush;  // made by the swatch, freed with it or with the next colour
    COLORREF color;
    char name[8];        // "#RRGGBB"
};
