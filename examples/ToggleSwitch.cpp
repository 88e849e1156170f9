#include "ToggleSwitch.h"

#include <trellwick/framework/ColourMode.h>
#include <trellwick/framework/Handles.h>

using namespace trellwick;

CToggleSwitch::CToggleSwitch() : CEnhancedButton(EBS_CHECK_LIKE | EBS_DOUBLE_CLICK_PRESSES)
{
}

void CToggleSwitch::PaintControl(HDC dc)
{
    FillFace(dc);
    // The track: twice as long as it is high, with the knob at the far end
    // while the switch is on.
    const RECT track = PicturePlace(28, 14);
    const int high = track.bottom - track.top;
    const int trackColour = !IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT : IsChecked() ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
    CSelectObject pen(dc, GetStockObject(NULL_PEN));
    CSelectObject fill(dc, ModeBrush(trackColour));
    RoundRect(dc, track.left, track.top, track.right + 1, track.bottom + 1, high, high);
    const int inset = high / 7;
    const int knobLeft = IsChecked() ? track.right - high + inset : track.left + inset;
    fill.Select(ModeBrush(COLOR_WINDOW));
    Ellipse(dc, knobLeft, track.top + inset, knobLeft + high - 2 * inset + 1, track.bottom - inset + 1);
    PaintCaption(dc, track);
}
