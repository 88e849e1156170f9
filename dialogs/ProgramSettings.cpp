#include "dialogs/ProgramSettings.h"

#include "framework/Handles.h"

using namespace trellwick;

const char programSettingsKey[] = "Software\\Trellwick";

bool AsksForDynamicCodePolicy()
{
    CUniqueRegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, programSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG status =
        RegQueryValueExA(key.Get(), "Prohibit Dynamic Code", NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value == 1;
}
