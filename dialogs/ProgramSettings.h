#pragma once
#include <windows.h>

#include "framework/ColourMode.h"

// The program's settings: values under HKEY_CURRENT_USER\Software\Trellwick,
// read only.
extern const char programSettingsKey[];

// Whether the DWORD value "Prohibit Dynamic Code" is 1, asking the program to
// take the dynamic-code policy at its start. Off when missing or anything
// else: under the policy, code that others put into the process (screen
// readers' helpers, input methods, shell extensions) fails.
bool AsksForDynamicCodePolicy();

// The DWORD value "Colour Mode": 1 keeps the program light, 2 makes it dark;
// missing or anything else follows the user's app mode.
trellwick::ColourMode ColourModeSetting();
