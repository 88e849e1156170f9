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

bool CopyText(const wchar_t* text, CUniqueWideText& copy)
{
    const size_t bytes = (static_cast<size_t>(lstrlenW(text)) + 1) * sizeof(wchar_t);
    wchar_t* made = static_cast<wchar_t*>(MemRealloc(NULL, bytes));
    if (made)
        lstrcpyW(made, text);
    copy.Reset(made);
    return made != NULL;
}

bool CopyWindowText(HWND window, CUniqueText& copy)
{
    // Read whole, then converted once for the char interface.
    CUniqueWideText wide;
    if (!CopyWindowTextW(window, wide))
        return false;
    return NarrowText(wide.Get(), copy);
}

bool CopyWindowTextW(HWND window, CUniqueWideText& copy)
{
    copy.Reset(NULL);
    // Grown until the text leaves room: GetWindowTextW cuts what does not fit.
    wchar_t* made = NULL;
    for (size_t room = 64;; room *= 2) {
        wchar_t* grown = static_cast<wchar_t*>(MemRealloc(made, room * sizeof(wchar_t)));
        if (!grown) {
            MemFree(made);
            return false;
        }
        made = grown;
        const int got = GetWindowTextW(window, made, static_cast<int>(room));
        if (got <= 0) {
            MemFree(made);
            return false;
        }
        if (static_cast<size_t>(got) + 1 < room) {
            copy.Reset(made);
            return true;
        }
    }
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
