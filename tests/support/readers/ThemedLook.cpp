#include "tests/support/readers/ThemedLook.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace {

// What the theme draws for a push button of the size in the state.
CPixels DrawnButton(HTHEME theme, int width, int height, int state)
{
    return CPixels::OfDrawing(width, height, [&](HDC dc) {
        RECT rect = {0, 0, width, height};
        // What shows through the edge is the dialog's ground.
        FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &rect, NULL);
    });
}

}  // namespace

bool OnThemedDesktop()
{
    return IsThemeActive() != FALSE;
}

RECT ButtonFace(const RECT& client)
{
    RECT face = client;
    if (!OnThemedDesktop())
        return face;
    HTHEME theme = OpenThemeData(NULL, L"BUTTON");
    if (!theme)
        return face;
    HDC screen = GetDC(NULL);
    GetThemeBackgroundContentRect(theme, screen, BP_PUSHBUTTON, PBS_NORMAL, &client, &face);
    ReleaseDC(NULL, screen);
    CloseThemeData(theme);
    return face;
}

namespace {

bool SameEdges(const CPixels& button, int state, bool left)
{
    HTHEME theme = OpenThemeData(NULL, L"BUTTON");
    if (!theme)
        return false;
    const RECT client = {0, 0, button.width, button.height};
    const RECT face = ButtonFace(client);
    const CPixels drawn = DrawnButton(theme, button.width, button.height, state);
    CloseThemeData(theme);
    bool same = face.left > 0 && face.top > 0;
    for (int x = 0; x < face.left && same && left; ++x)
        same = drawn.At(x, button.height / 2) == button.At(x, button.height / 2);
    for (int y = 0; y < face.top && same; ++y)
        same = drawn.At(button.width / 2, y) == button.At(button.width / 2, y);
    return same;
}

}  // namespace

bool ThemeDrewState(const CPixels& button, int state)
{
    return SameEdges(button, state, true);
}

bool ThemeDrewStateAtTop(const CPixels& button, int state)
{
    return SameEdges(button, state, false);
}
