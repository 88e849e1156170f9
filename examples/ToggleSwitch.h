#pragma once
#include <trellwick/controls/EnhancedButton.h>

// A two-state switch made from a push button: a track with a knob, which sits
// at the far end on the highlight colour while the switch is on, and the
// button's text beside it. A click, a double click, Space or a screen reader's
// default action flips it before the parent hears BN_CLICKED; BM_GETCHECK and
// BM_SETCHECK (the UI update table's) read and set it. Everything but its
// look is the kit's button layer.
class CToggleSwitch : public trellwick::CEnhancedButton {
public:
    CToggleSwitch();

private:
    void PaintControl(HDC dc) override;
};
