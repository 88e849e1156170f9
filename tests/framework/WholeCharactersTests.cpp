#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "framework/WholeCharacters.h"
#include "harness/ImportHook.h"
#include "tests/support/fixtures/ScriptTexts.h"
#include "tests/support/standins/GuardPage.h"

using namespace trellwick;

namespace {

const char* OwnScript(UINT codePage)
{
    switch (codePage) {
    case 932:
        return "Japanese";
    case 936:
    case 950:
        return "Chinese";
    case 949:
        return "Korean";
    case 1252:
        return "Latin";
    }
    return "emoji";
}

}  // namespace

// Every limit over each script's text in each code page that holds it: the
// cut falls at the end of the last character that fits, also one byte into
// the next one, and the text need not end within the limit (its bytes end
// right before a guard page, so reading one byte past the limit faults).
TEST(WholeCharacters, EveryLimitStopsAtTheLastCharacterThatFitsInEachCodePage)
{
    CGuardedRegion region(4096);
    for (UINT codePage : textCodePages) {
        int held = 0;
        bool heldOwn = false;
        for (const ScriptText& script : scriptTexts) {
            std::string bytes;
            std::vector<int> ends;
            if (!InCodePage(codePage, script.text, bytes, &ends))
                continue;
            ++held;
            heldOwn = heldOwn || strcmp(script.name, OwnScript(codePage)) == 0;
            SCOPED_TRACE(::testing::Message() << script.name << " in code page " << codePage);
            const int total = static_cast<int>(bytes.size());
            for (int limit = 0; limit <= total + 1; ++limit) {
                int expected = 0;
                for (int end : ends) {
                    if (end <= limit)
                        expected = end;
                }
                EXPECT_EQ(expected, WholeCharacterBytes(codePage, bytes.c_str(), limit)) << "limit " << limit;
                if (limit <= total) {
                    const char* unended = region.Place(bytes.data(), limit);
                    ASSERT_TRUE(unended);
                    EXPECT_EQ(expected, WholeCharacterBytes(codePage, unended, limit)) << "unended, limit " << limit;
                }
            }
        }
        // None is skipped whole: UTF-8 holds every script, the others their own.
        if (codePage == CP_UTF8) {
            EXPECT_EQ(static_cast<int>(sizeof(scriptTexts) / sizeof(scriptTexts[0])), held);
        }
        EXPECT_TRUE(heldOwn) << "code page " << codePage << " lacks " << OwnScript(codePage);
    }
}

TEST(WholeCharacters, BytesThatStartNoCharacterStandAloneAsTheConversionReadsThem)
{
    struct Case {
        UINT codePage;
        const char* text;
        int limit;
        int expected;
        const char* why;
    } cases[] = {
        {CP_UTF8, "\xE3\x81" "a", 3, 3, "an unfinished sequence before another character is one character"},
        {CP_UTF8, "\xE3\x81", 5, 2, "and so before the end"},
        {CP_UTF8, "\xE3\x81\x82", 2, 0, "a sequence that reaches the limit may go on past it"},
        {CP_UTF8, "\xF0\x9F\x98\x80", 3, 0, "the emoji's four bytes, one short"},
        {CP_UTF8, "\x80\xBF" "a", 2, 2, "lone continuation bytes"},
        {CP_UTF8, "\xC0\xAF\xC1", 2, 2, "bytes of overlong forms"},
        {CP_UTF8, "\xE0\x9F\x80", 3, 3, "an overlong three-byte form, byte by byte"},
        {CP_UTF8, "\xED\xA0\x80", 2, 2, "a surrogate, byte by byte"},
        {CP_UTF8, "\xF4\x90\x80\x80", 2, 2, "beyond U+10FFFF, byte by byte"},
        {CP_UTF8, "\xF8\x88\x80\x80\x80", 3, 3, "a five-byte form, byte by byte"},
        {932, "\x83", 4, 1, "a lead byte at the end"},
        {932, "\x83\x41", 1, 0, "a lead byte whose trail byte lies past the limit"},
        {932, "a\x83\x5C", 2, 1, "the same after a single byte"},
        {932, "\xB1\xB2", 1, 1, "half-width katakana take one byte"},
        {949, "\xC7\xD1", 1, 0, "a Korean lead byte"},
        {1252, "\x83\x41", 1, 1, "a single-byte code page cuts anywhere"},
        {CP_UTF8, "abc", 0, 0, "no room"},
        {CP_UTF8, "abc", -1, 0, "less than none"},
        {CP_UTF8, "ab\0cd", 5, 2, "the NUL ends the text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WholeCharacterBytes(c.codePage, c.text, c.limit)) << c.why;
}

namespace {

UINT hookedCodePage;

UINT WINAPI HookedGetACP()
{
    return hookedCodePage;
}

}  // namespace

// The process's code page is what GetACP says: seen here through the
// program's import of it, so that every code page is tried in one process.
TEST(WholeCharacters, WithoutACodePageTheProcessesOwnDecides)
{
    CImportHook<decltype(&GetACP)> hook("kernel32.dll", "GetACP", HookedGetACP);
    ASSERT_TRUE(hook.IsHooked());
    std::string japanese;
    ASSERT_TRUE(InCodePage(932, scriptTexts[3].text, japanese));
    const UINT codePages[] = {932, 1252};
    for (UINT codePage : codePages) {
        hookedCodePage = codePage;
        for (int limit = 0; limit <= static_cast<int>(japanese.size()); ++limit) {
            const int expected = WholeCharacterBytes(codePage, japanese.c_str(), limit);
            SCOPED_TRACE(::testing::Message() << "code page " << codePage << ", limit " << limit);
            EXPECT_EQ(expected, WholeCharacterBytes(japanese.c_str(), limit));
            EXPECT_EQ(expected, WholeCharacterBytes(CP_ACP, japanese.c_str(), limit));
        }
    }
    EXPECT_EQ(3, WholeCharacterBytes(japanese.c_str(), 3)) << "code page 1252 cuts anywhere";
}
