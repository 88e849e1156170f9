#pragma once
/// \file
/// The texts a link label reads: its tagged text and the browser's colour values.
#include <windows.h>

namespace trellwick {

/// The parts of a tagged label's text: pointers into it, lengths in its
/// units (bytes, or UTF-16 units); a missing part has a null pointer and length 0.
template <class Char>
struct TaggedParts {
    const Char* before;  ///< the words before the link's opening tag
    int beforeLength;    ///< units of before
    const Char* link;    ///< the link's own words, between its tags
    int linkLength;      ///< units of link
    const Char* after;   ///< the words after the link's closing tag
    int afterLength;     ///< units of after
};
typedef TaggedParts<char> TaggedText;         ///< of ANSI text
typedef TaggedParts<wchar_t> TaggedTextW;     ///< of UTF-16 text

/// Splits text (which may be null) at its first <A> and the first </A> after
/// it, in any case. Without <A> every part is missing; without </A> the link is
/// empty and nothing follows it.
TaggedText SplitTaggedText(const char* text);
/// The same for UTF-16 text, as the label draws and speaks it.
TaggedTextW SplitTaggedText(const wchar_t* text);

/// The browser settings' colour form "red,green,blue" in decimal. Changes the
/// text; 0xFFFFFFFF when it is not a colour.
COLORREF ParseColorText(char* text);

/// Reads a colour value of the browser settings' key, at most 12 bytes of any
/// type, into color when it is one; otherwise color keeps its value.
void ReadColorValue(HKEY key, const char* name, COLORREF& color);

}  // namespace trellwick
