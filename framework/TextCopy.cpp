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

}  // namespace trellwick
