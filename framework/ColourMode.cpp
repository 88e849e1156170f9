#include "framework/ColourMode.h"

#include "framework/Handles.h"
#include "framework/SystemColours.h"

namespace trellwick {

namespace {

ColourMode hostMode = COLOUR_MODE_LIGHT;
// -1: not read since the last change; else 1 for dark.
int userDark = -1;

// The dark palette by system colour index (COLOR_SCROLLBAR to COLOR_MENUBAR):
// the dialog's ground near black, the controls' a little darker, text white,
// the edges grey and the selection a blue that white text reads on.
const COLORREF darkPalette[] = {
    0x2B2B2B, 0x000000, 0x202020, 0x2B2B2B, 0x2B2B2B, 0x191919, 0x6B6B6B, 0xFFFFFF,  // scroll bar .. menu text
    0xFFFFFF, 0xFFFFFF, 0x2B2B2B, 0x2B2B2B, 0x202020, 0x9E5A00, 0xFFFFFF, 0x202020,  // window text .. button face
    0x6B6B6B, 0x9D9D9D, 0xFFFFFF, 0x9D9D9D, 0x454545, 0x101010, 0x333333, 0xFFFFFF,  // shadow .. info text
    0x2B2B2B, 0x000000, 0xFFEB99, 0x202020, 0x2B2B2B, 0x9E5A00, 0x2B2B2B,            // info ground .. menu bar
};
const int PALETTE_SIZE = sizeof(darkPalette) / sizeof(darkPalette[0]);
HBRUSH darkBrushes[PALETTE_SIZE];  // made at their first use, kept for the process

}  // namespace

void SetColourMode(ColourMode mode)
{
    hostMode = mode;
}

bool IsUserModeDark()
{
    if (userDark < 0) {
        userDark = 0;
        CUniqueRegKey key;
        DWORD light = 1, size = sizeof light, type = 0;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                          KEY_QUERY_VALUE, key.Receive()) == ERROR_SUCCESS &&
            RegQueryValueExA(key.Get(), "AppsUseLightTheme", NULL, &type, reinterpret_cast<BYTE*>(&light), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof light)
            userDark = light == 0;
    }
    return userDark != 0;
}

void ForgetUserColourMode()
{
    userDark = -1;
}

bool DrawsDark()
{
    return hostMode != COLOUR_MODE_LIGHT && (hostMode == COLOUR_MODE_DARK || IsUserModeDark()) && !IsHighContrastOn();
}

bool IsColourModeChange(UINT msg, LPARAM lParam)
{
    // The section's name comes as the receiving window's text: UTF-16 to a
    // Unicode window, whose every letter here has a zero byte after it.
    static const char name[] = "ImmersiveColorSet";
    const char* text = reinterpret_cast<const char*>(lParam);
    if (msg != WM_SETTINGCHANGE || !text || text[0] != name[0])
        return false;
    const int step = text[1] == 0 ? 2 : 1;
    for (int i = 0;; ++i, text += step) {
        if (*text != name[i] || (step == 2 && text[1] != 0))
            return false;
        if (!name[i])
            return true;
    }
}

COLORREF ModeColour(int index)
{
    return index < PALETTE_SIZE && DrawsDark() ? darkPalette[index] : GetSysColor(index);
}

HBRUSH ModeBrush(int index)
{
    if (index >= PALETTE_SIZE || !DrawsDark())
        return GetSysColorBrush(index);
    if (!darkBrushes[index])
        darkBrushes[index] = CreateSolidBrush(darkPalette[index]);
    return darkBrushes[index] ? darkBrushes[index] : GetSysColorBrush(index);
}

COLORREF ModeTextColour(COLORREF colour)
{
    if (!DrawsDark())
        return colour;
    // Each channel nine sixteenths of the way to white: the darkest colour
    // (pure blue) then reads at better than 5:1 on the dark grounds.
    COLORREF lighter = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = (colour >> shift) & 0xFF;
        lighter |= static_cast<COLORREF>(channel + (255 - channel) * 9 / 16) << shift;
    }
    return lighter;
}

}  // namespace trellwick
