#pragma once
/// \file
/// The user's colour settings: whether high contrast is on, and what a window
/// does when the colours, the contrast setting or the theme change.
#include <windows.h>

namespace trellwick {

/// Whether the user has high contrast on (SPI_GETHIGHCONTRAST reports
/// HCF_HIGHCONTRASTON). Asked once and kept until ForgetHighContrast; false
/// when the setting cannot be read.
bool IsHighContrastOn();
/// Drops the kept answers: the next IsHighContrastOn and IsUserModeDark ask again.
void ForgetHighContrast();
/// Whether msg tells of new colours, a switch of high contrast, a new
/// theme or a new app mode: WM_SYSCOLORCHANGE, WM_THEMECHANGED, or
/// WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST or "ImmersiveColorSet".
bool IsColourChange(UINT msg, WPARAM wParam, LPARAM lParam);
/// For a top-level window that got a colour change: drops the kept contrast
/// answer, passes WM_SYSCOLORCHANGE and WM_SETTINGCHANGE on to each child (the
/// system sends them to top-level windows only, and the common controls rely
/// on their parents; WM_THEMECHANGED reaches every window by itself) and
/// repaints the window with all its children.
void ForwardColourChange(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace trellwick
