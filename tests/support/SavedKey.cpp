/*
 * Copies a registry key's values in the constructor and writes them back in the destructor,
 * undoing what the setters and deleters did in between. Each method opens and closes the key for
 * itself, so the object holds no registry handle and the key may be deleted and made again during
 * the test.
 */
#include "tests/support/SavedKey.h"

CSavedKey::CSavedKey(HKEY root, const char* path) : root(root), path(path), existed(false)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    existed = true;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // RegEnumValueA overwrites both lengths with what it found, so each round must start again
        // from the full buffer sizes.
        DWORD nameLength = sizeof(name);
        BYTE data[4096];
        DWORD size = sizeof(data);
        Value value;
        if (RegEnumValueA(key, index, name, &nameLength, NULL, &value.type, data, &size) != ERROR_SUCCESS)
            break;
        value.name.assign(name, nameLength);
        value.data.assign(data, data + size);
        values.push_back(value);
    }
    RegCloseKey(key);
}

CSavedKey::~CSavedKey()
{
    if (!existed) {
        RegDeleteKeyA(root, path.c_str());
        return;
    }
    HKEY key;
    // Creates rather than opens, because DeleteKey may have removed the key during the test.
    if (RegCreateKeyExA(root, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) != ERROR_SUCCESS)
        return;
    char name[256];
    DWORD nameLength = sizeof(name);
    // Index 0 each time: once A of A, B, C is deleted, B becomes number 0, and counting up would
    // skip it. A failed delete must also end the loop, or the same value would come back forever.
    while (RegEnumValueA(key, 0, name, &nameLength, NULL, NULL, NULL, NULL) == ERROR_SUCCESS &&
           RegDeleteValueA(key, name) == ERROR_SUCCESS)
        nameLength = sizeof(name);
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& value = values[i];
        // An empty vector has no first element whose address could be taken.
        RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.empty() ? NULL : &value.data[0],
                       static_cast<DWORD>(value.data.size()));
    }
    RegCloseKey(key);
}

bool CSavedKey::SetValue(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key;
    if (RegCreateKeyExA(root, path.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
        return false;
    LONG status = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool CSavedKey::SetString(const char* name, const char* text)
{
    // lstrlenA leaves out the NUL, so "on" is stored as 2 + 1 = 3 bytes.
    return SetValue(name, REG_SZ, text, lstrlenA(text) + 1);
}

bool CSavedKey::DeleteValue(const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return true;  // no key, no value
    LONG status = RegDeleteValueA(key, name);
    RegCloseKey(key);
    // A value that is already absent counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool CSavedKey::DeleteKey()
{
    LONG status = RegDeleteKeyA(root, path.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
