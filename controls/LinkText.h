#pragma once
/// \file
/// The texts a link label reads: its tagged text and the browser's colour values.
#include <windows.h>

namespace trellwick {

/// The parts of a tagged label's text: pointers into it, lengths in bytes; a
/// missing part has a null pointer and length 0.
struct TaggedText {
    const char* before;  ///< the words before the link's opening tag
    int beforeLength;    ///< bytes of before
    const char* link;    ///< the link's own words, between its tags
    int linkLength;      ///< bytes of link
    const char* after;   ///< the words after the link's closing tag
    int afterLength;     ///< bytes of after
};

/// Splits text (which may be null) at its first <A> and the first </A> after
/// it, in any case. Without <A> every part is missing; without </A> the link is
/// empty and nothing follows it.
TaggedText SplitTaggedText(const char* text);

/// The browser settings' colour form "red,green,blue" in decimal. Changes the
/// text; 0xFFFFFFFF when it is not a colour.
COLORREF ParseColorText(char* text);

/// Reads a colour value of the browser settings' key, at most 12 bytes of any
/// type, into color when it is one; otherwise color keeps its value.
void ReadColorValue(HKEY key, const char* name, COLORREF& color);

}  // namespace trellwick
