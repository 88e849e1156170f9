#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Lets a test change a registry key of the test prefix: the key's values are
// saved at construction and put back at the end, and a key that did not exist
// is deleted again. Meant for keys without subkeys of their own.
class CSavedKey {
public:
    CSavedKey(HKEY root, const char* path);
    ~CSavedKey();

    bool SetValue(const char* name, DWORD type, const void* data, DWORD size);
    bool SetString(const char* name, const char* text);  // REG_SZ with its NUL
    bool DeleteValue(const char* name);
    bool DeleteKey();

private:
    CSavedKey(const CSavedKey&);
    CSavedKey& operator=(const CSavedKey&);

    struct Value {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };

    HKEY root;
    std::string path;
    bool existed;
    std::vector<Value> values;
};
