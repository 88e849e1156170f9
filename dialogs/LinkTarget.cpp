#include "dialogs/LinkTarget.h"

#include "dialogs/ProgramSettings.h"
#include "framework/Handles.h"

using namespace trellwick;

const char defaultLinkTarget[] = "https://www.quillmere.example/trellwick/";

namespace {

const char* const settingValue = "Link Target";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of scheme when text starts with it, ignoring ASCII case; otherwise 0.
int SchemeLength(const char* text, const char* scheme)
{
    int i = 0;
    for (; scheme[i]; ++i) {
        if (LowerAscii(text[i]) != scheme[i])
            return 0;
    }
    return i;
}

// Reads the setting into target; false when it is missing, not a string or too long.
bool ReadSetting(char* target)
{
    CUniqueRegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, programSettingsKey, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = LINK_TARGET_SIZE;
    LONG status = RegQueryValueExA(key.Get(), settingValue, NULL, &type, reinterpret_cast<BYTE*>(target), &size);
    key.Reset(NULL);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // A string value may lack its NUL: end it here, when there is room for one.
    if (size < LINK_TARGET_SIZE)
        target[size] = '\0';
    else if (target[LINK_TARGET_SIZE - 1] != '\0')
        return false;
    return true;
}

}  // namespace

bool IsWebAddress(const char* text)
{
    int prefix = SchemeLength(text, "https://");
    if (prefix == 0)
        prefix = SchemeLength(text, "http://");
    if (prefix == 0 || text[prefix] == '\0' || text[prefix] == '/')
        return false;
    for (const char* c = text; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte <= ' ' || byte > '~' || byte == '"' || byte == '\'')
            return false;
    }
    return true;
}

const char* ReadLinkTarget(char* target)
{
    if (!ReadSetting(target) || !IsWebAddress(target))
        lstrcpyA(target, defaultLinkTarget);
    return target;
}
