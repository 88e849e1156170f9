#include "StarRating.h"

#include <trellwick/controls/FocusCues.h>
#include <trellwick/controls/ValueAccessible.h>
#include <trellwick/framework/Handles.h>

#include <string>

namespace {

// A five-pointed star in a box of 100 by 100, outer and inner points in turn.
const POINT starShape[] = {{50, 0}, {61, 35}, {98, 35}, {68, 56}, {79, 90},
                           {50, 69}, {21, 90}, {32, 56}, {2, 35}, {39, 35}};
const int starPoints = sizeof(starShape) / sizeof(starShape[0]);

}  // namespace

CStarRating::CStarRating() : CEnhancedControl(trellwick::ECK_TAKES_ARROWS), value(0)
{
    ShowValue();
}

void CStarRating::SetValue(int stars, bool notify)
{
    stars = stars < 0 ? 0 : stars > STARS ? STARS : stars;
    if (stars == value)
        return;
    value = stars;
    ShowValue();
    if (hwnd && notify)
        NotifyParent(RATING_CHANGED);
}

bool CStarRating::SetValueFormat(const char* text)
{
    trellwick::CUniqueText copy;
    if (!trellwick::CopyText(text, copy))
        return false;
    format.Reset(copy.Detach());
    ShowValue();
    return true;
}

void CStarRating::ShowValue()
{
    // The format's first %d is the number; the rest stays as it stands.
    std::string text = format.Get() ? format.Get() : "%d of 5 stars";
    const size_t number = text.find("%d");
    if (number != std::string::npos)
        text.replace(number, 2, std::to_string(value));
    trellwick::CopyText(text.c_str(), valueText);
    if (!hwnd)
        return;
    Repaint();
    NotifyChange(EVENT_OBJECT_VALUECHANGE);
}

// The base gives the focus first, and a press taken here goes no further: the
// static's procedure would tell the parent STN_CLICKED or STN_DBLCLK beside
// the change.
bool CStarRating::OnPress(POINT point)
{
    const int star = point.x / StarSize();
    if (star < STARS)
        SetValue(star + 1, true);
    return true;
}

bool CStarRating::OnKeyDown(WPARAM key)
{
    const int step = ArrowStep(key);
    if (step)
        SetValue(value + step, true);
    else if (key == VK_HOME)
        SetValue(0, true);
    else if (key == VK_END)
        SetValue(STARS, true);
    return step || key == VK_HOME || key == VK_END;
}

int CStarRating::StarSize() const
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int size = client.right / STARS < client.bottom ? client.right / STARS : client.bottom;
    return size > 1 ? size : 1;
}

void CStarRating::PaintControl(HDC dc)
{
    FillParentGround(dc);
    const int size = StarSize();
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    trellwick::CSelectObject pen(dc, GetStockObject(DC_PEN));
    // The outlines in the text colour that the parent gave with its ground.
    SetDCPenColor(dc, enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
    trellwick::CSelectObject fill(dc, GetStockObject(NULL_BRUSH));
    for (int star = 0; star < STARS; ++star) {
        POINT points[starPoints];
        for (int i = 0; i < starPoints; ++i) {
            points[i].x = star * size + MulDiv(starShape[i].x, size - 1, 100);
            points[i].y = MulDiv(starShape[i].y, size - 1, 100) + size / 20;
        }
        fill.Select(star < value ? GetSysColorBrush(enabled ? COLOR_HIGHLIGHT : COLOR_GRAYTEXT)
                                 : GetStockObject(NULL_BRUSH));
        Polygon(dc, points, starPoints);
    }
    if (ShowsFocusRect()) {
        RECT stars = {0, 0, STARS * size, size};
        trellwick::DrawFocusCue(dc, stars);
    }
}

trellwick::CAccessibleProxy* CStarRating::MakeAccessible()
{
    return trellwick::CValueAccessible::Create(hwnd, &valueText);
}
