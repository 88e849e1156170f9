#include "framework/WholeCharacters.h"

namespace trellwick {

namespace {

// The length of the UTF-8 sequence that first starts, and the range its second
// byte must lie in for the shortest form of a character up to U+10FFFF
// (surrogates excluded); 1 for a byte that starts none.
int Utf8SequenceBytes(BYTE first, BYTE& secondLow, BYTE& secondHigh)
{
    secondLow = 0x80;
    secondHigh = 0xBF;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF) {
        if (first == 0xE0)
            secondLow = 0xA0;
        else if (first == 0xED)
            secondHigh = 0x9F;
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        if (first == 0xF0)
            secondLow = 0x90;
        else if (first == 0xF4)
            secondHigh = 0x8F;
        return 4;
    }
    return 1;
}

// The bytes of the UTF-8 character at text, within room bytes; 0 when its
// sequence reaches the end of the room, where it may go on.
int Utf8CharacterBytes(const BYTE* text, int room)
{
    BYTE low, high;
    const int expected = Utf8SequenceBytes(text[0], low, high);
    int taken = 1;
    while (taken < expected) {
        if (taken == room)
            return 0;
        const BYTE next = text[taken];
        if (next < (taken == 1 ? low : 0x80) || next > (taken == 1 ? high : 0xBF))
            break;  // unfinished: what it has is one character
        ++taken;
    }
    return taken;
}

// The bytes of the double-byte code page's character at text, within room
// bytes; 0 when its trail byte lies past the room.
int DoubleByteCharacterBytes(UINT codePage, const BYTE* text, int room)
{
    if (!IsDBCSLeadByteEx(codePage, text[0]))
        return 1;
    if (room < 2)
        return 0;
    return text[1] != 0 ? 2 : 1;  // a lead byte at the end stands alone, as CharNextExA takes it
}

}  // namespace

int WholeCharacterBytes(UINT codePage, const char* text, int limit)
{
    if (codePage == CP_ACP)
        codePage = GetACP();
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text);
    int used = 0;
    while (used < limit && bytes[used] != 0) {
        const int room = limit - used;
        int count = 1;  // no code page has a lead byte below 0x80
        if (bytes[used] >= 0x80)
            count = codePage == CP_UTF8 ? Utf8CharacterBytes(bytes + used, room)
                                        : DoubleByteCharacterBytes(codePage, bytes + used, room);
        if (count == 0)
            break;
        used += count;
    }
    return used;
}

int WholeCharacterBytes(const char* text, int limit)
{
    return WholeCharacterBytes(GetACP(), text, limit);
}

}  // namespace trellwick
