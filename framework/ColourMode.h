#pragma once
/// \file
/// Light or dark: the colour mode that a host asks of the kit's controls and
/// dialogs, the user's app mode it may follow, and the one dark palette that
/// everything drawn dark takes its colours from.
#include <windows.h>

namespace trellwick {

/// What the host asks for, once for the process (SetColourMode).
enum ColourMode {
    COLOUR_MODE_LIGHT,   ///< the system colours, as without the call
    COLOUR_MODE_USER,    ///< dark when the user chose the dark app mode
    COLOUR_MODE_DARK,    ///< dark whatever the user chose
};

/// The host's word for every window of the process; light until it is
/// called. High contrast always wins over dark. Windows drawn before the
/// call follow at their next colour change.
void SetColourMode(ColourMode mode);
/// Whether the user chose the dark app mode ("AppsUseLightTheme" 0 under
/// HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize). Read
/// once and kept until ForgetUserColourMode; light when it cannot be read.
bool IsUserModeDark();
/// Drops the kept answer of IsUserModeDark.
void ForgetUserColourMode();
/// Whether to draw dark now: the host's mode asks for it and high contrast is off.
bool DrawsDark();
/// Whether msg tells of a new app mode: WM_SETTINGCHANGE with "ImmersiveColorSet".
bool IsColourModeChange(UINT msg, LPARAM lParam);

/// The system colour index (COLOR_WINDOW and the others) in the mode: the
/// system's own in light or high contrast, the dark palette's in dark.
COLORREF ModeColour(int index);
/// The brush of ModeColour(index), never to be deleted.
HBRUSH ModeBrush(int index);
/// A colour of text chosen for a light ground (a link's, a row's): as it is
/// in light, lightened in dark until it reads on the dark ground.
COLORREF ModeTextColour(COLORREF colour);

}  // namespace trellwick
