#include "framework/TextCopy.h"

namespace trellwick {

bool CopyText(const char* text, CUniqueText& copy)
{
    char* made = static_cast<char*>(MemRealloc(NULL, lstrlenA(text) + 1));
    if (made)
        lstrcpyA(made, text);
    copy.Reset(made);
    return made != NULL;
}

bool CopyWindowText(HWND window, CUniqueText& copy)
{
    copy.Reset(NULL);
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return false;
    char* made = static_cast<char*>(MemRealloc(NULL, length + 1));
    if (!made)
        return false;
    copy.Reset(made);
    if (GetWindowTextA(window, made, length + 1) > 0)
        return true;
    copy.Reset(NULL);
    return false;
}

bool CopyWindowTextW(HWND window, CUniqueWideText& copy)
{
    copy.Reset(NULL);
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return false;
    wchar_t* made = static_cast<wchar_t*>(MemRealloc(NULL, (static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!made)
        return false;
    copy.Reset(made);
    if (GetWindowTextW(window, made, length + 1) > 0)
        return true;
    copy.Reset(NULL);
    return false;
}

bool WidenText(const char* text, CUniqueWideText& copy)
{
    copy.Reset(NULL);
    const int units = text ? MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0) : 0;
    if (units <= 0)
        return false;
    wchar_t* made = static_cast<wchar_t*>(MemRealloc(NULL, static_cast<size_t>(units) * sizeof(wchar_t)));
    if (!made)
        return false;
    MultiByteToWideChar(CP_ACP, 0, text, -1, made, units);
    copy.Reset(made);
    return true;
}

bool NarrowText(const wchar_t* text, CUniqueText& copy)
{
    copy.Reset(NULL);
    const int bytes = text ? WideCharToMultiByte(CP_ACP, 0, text, -1, NULL, 0, NULL, NULL) : 0;
    if (bytes <= 0)
        return false;
    char* made = static_cast<char*>(MemRealloc(NULL, static_cast<size_t>(bytes)));
    if (!made)
        return false;
    WideCharToMultiByte(CP_ACP, 0, text, -1, made, bytes, NULL, NULL);
    copy.Reset(made);
    return true;
}

}  // namespace trellwick
