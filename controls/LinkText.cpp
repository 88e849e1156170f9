#include "controls/LinkText.h"

#include <stdlib.h>

namespace trellwick {

namespace {

// Colour values take at most 12 bytes; anything longer is not read.
enum { COLOR_VALUE_BYTES = 12 };

// As by atoi, but defined for numbers beyond the range of int.
int ToInt(const char* text)
{
    return static_cast<int>(strtol(text, NULL, 10));
}

int LengthOf(const char* text)
{
    return lstrlenA(text);
}

int LengthOf(const wchar_t* text)
{
    return lstrlenW(text);
}

// The tags are ASCII, and no byte of them is the trail byte of a character of
// a double-byte code page: each unit is compared without regard to case.
template <class Char>
bool IsSameTag(const Char* text, const char* tag, int tagLength)
{
    for (int i = 0; i < tagLength; ++i) {
        const Char unit = text[i] >= 'a' && text[i] <= 'z' ? static_cast<Char>(text[i] - ('a' - 'A')) : text[i];
        if (unit != static_cast<Char>(tag[i]))
            return false;
    }
    return true;
}

template <class Char>
bool IsTagAt(const Char* text, int at, int length, const char* tag, int tagLength)
{
    // A tag is compared only where all of it lies before the end of the text.
    return at + tagLength <= length && IsSameTag(text + at, tag, tagLength);
}

template <class Char>
TaggedParts<Char> SplitTagged(const Char* text)
{
    TaggedParts<Char> parts = {NULL, 0, NULL, 0, NULL, 0};
    if (!text)
        return parts;
    const int n = LengthOf(text);
    bool inLink = false;
    for (int i = 0; i < n; ++i) {
        if (text[i] != '<')
            continue;
        if (!inLink) {
            if (IsTagAt(text, i, n, "<A>", 3)) {
                if (i > 0) {
                    parts.before = text;
                    parts.beforeLength = i;
                }
                parts.link = text + i + 3;
                inLink = true;
            }
        } else if (IsTagAt(text, i, n, "</A>", 4)) {
            parts.linkLength = i - parts.beforeLength - 3;
            if (text[i + 4] != '\0') {
                parts.after = text + i + 4;
                parts.afterLength = n - i - 4;
            }
            return parts;
        }
    }
    return parts;
}

}  // namespace

TaggedText SplitTaggedText(const char* text)
{
    return SplitTagged(text);
}

TaggedTextW SplitTaggedText(const wchar_t* text)
{
    return SplitTagged(text);
}

COLORREF ParseColorText(char* text)
{
    int components[2] = {-1, -1};  // red, green
    char* position = text;
    for (int i = 0; i < 2; ++i) {
        char* comma = position;
        while (*comma && *comma != ',')
            comma = CharNextA(comma);
        if (*comma == ',') {
            *comma = '\0';
            components[i] = ToInt(position);
            position = comma + 1;
        }
        if (components[i] == -1)
            return CLR_INVALID;
    }
    if (*position == '\0')
        return CLR_INVALID;
    int blue = ToInt(position);  // the rest of the text, further commas included
    return static_cast<COLORREF>(((blue & 0xFF) << 16) | ((components[1] & 0xFF) << 8) | (components[0] & 0xFF));
}

void ReadColorValue(HKEY key, const char* name, COLORREF& color)
{
    // One byte more than is read, so that a value without NUL still ends.
    char text[COLOR_VALUE_BYTES + 1] = "";
    DWORD size = COLOR_VALUE_BYTES;
    if (RegQueryValueExA(key, name, NULL, NULL, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return;
    COLORREF parsed = ParseColorText(text);
    if (parsed != CLR_INVALID)
        color = parsed;
}

}  // namespace trellwick
