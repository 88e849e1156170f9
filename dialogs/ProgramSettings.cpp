/*
 * Reads the user's settings from the registry anew at each call, with every failure turned into 0,
 * which both callers take as their default.
 */
#include "dialogs/ProgramSettings.h"

#include "framework/Handles.h"

using namespace trellwick;

const char programSettingsKey[] = "Software\\Trellwick";

namespace {

// The DWORD value of the settings, or 0 when it is missing or of another type.
DWORD ReadSetting(const char* name)
{
    CUniqueRegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, programSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG status = RegQueryValueExA(key.Get(), name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    // Success alone is not enough: a short string such as "1" also fits the four bytes, so type
    // and size are checked too.
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : 0;
}

}  // namespace

bool AsksForDynamicCodePolicy()
{
    return ReadSetting("Prohibit Dynamic Code") == 1;
}

ColourMode ColourModeSetting()
{
    const DWORD value = ReadSetting("Colour Mode");
    return value == 1 ? COLOUR_MODE_LIGHT : value == 2 ? COLOUR_MODE_DARK : COLOUR_MODE_USER;
}
