#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Short texts of several scripts, as code points, for the tests of text in
// any language. Each is written in a code page by InCodePage.
struct ScriptText {
    const char* name;
    const wchar_t* text;
};

// Athina; Moskva; shalom; nihongo and the katakana a and so, whose trail bytes
// in code page 932 are 'A' and '\'; hanguk-eo; zhongwen; a grinning face, four
// bytes in UTF-8; e with a combining acute accent beside a precomposed one.
inline const ScriptText scriptTexts[] = {
    {"Greek", L"\x0391\x03B8\x03AE\x03BD\x03B1"},
    {"Cyrillic", L"\x041C\x043E\x0441\x043A\x0432\x0430"},
    {"Hebrew", L"\x05E9\x05DC\x05D5\x05DD"},
    {"Japanese", L"\x65E5\x672C\x8A9E\x30A2\x30BD"},
    {"Korean", L"\xD55C\xAD6D\xC5B4"},
    {"Chinese", L"\x4E2D\x6587"},
    {"emoji", L"a\xD83D\xDE00z"},
    {"combining accent", L"e\x0301t\x00E9"},
    {"Latin", L"Caf\x00E9"},
};

// The code pages that a process may run in and whose characters take more
// than one byte, and a single-byte one beside them.
inline const UINT textCodePages[] = {CP_UTF8, 932, 936, 949, 950, 1252};

// The text in the code page, and where each of its characters ends (a
// surrogate pair is one character); false when the code page lacks one of them.
inline bool InCodePage(UINT codePage, const wchar_t* text, std::string& bytes, std::vector<int>* ends = NULL)
{
    bytes.clear();
    if (ends)
        ends->clear();
    for (const wchar_t* at = text; *at;) {
        const int units = at[0] >= 0xD800 && at[0] <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF ? 2 : 1;
        char character[8];
        BOOL lacking = FALSE;
        const int count = WideCharToMultiByte(codePage, codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, at, units,
                                              character, sizeof(character), NULL,
                                              codePage == CP_UTF8 ? NULL : &lacking);
        if (count <= 0 || lacking)
            return false;
        bytes.append(character, count);
        if (ends)
            ends->push_back(static_cast<int>(bytes.size()));
        at += units;
    }
    return true;
}

// The text in UTF-8.
inline std::string Utf8(const wchar_t* text)
{
    std::string bytes;
    InCodePage(CP_UTF8, text, bytes);
    return bytes;
}
