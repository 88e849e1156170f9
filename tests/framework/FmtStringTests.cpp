#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <type_traits>
#include <vector>

#include "framework/FmtString.h"
#include "framework/Memory.h"
#include "harness/ImportHook.h"
#include "tests/support/fixtures/MeasureFormat.h"
#include "tests/support/fixtures/ScriptTexts.h"
#include "tests/support/standins/FailingAllocator.h"
#include "tests/support/standins/SystemPrintf.h"

using namespace trellwick;

namespace {

// The text must be what the program's C run time writes, and the measure must hold the
// whole of it, not only what survived a cut.
template <typename... Args>
void ExpectSameAsRunTime(const char* format, Args... args)
{
    SCOPED_TRACE(format);
    char expected[2048];
    int written = SystemSnprintf(expected, sizeof expected, format, args...);
    ASSERT_GE(written, 0);
    ASSERT_LT(written, static_cast<int>(sizeof expected));
    CFmtString text;
    ASSERT_TRUE(text.Printf(format, args...));
    EXPECT_STREQ(expected, text.Text());
    EXPECT_EQ(written, text.Length());
    EXPECT_GE(Measure(format, args...), written);
}

// The text that Printf gives, or "<failed>".
std::string Formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CFmtString text;
    bool done = text.PrintfV(format, args);
    va_end(args);
    return done ? std::string(text.Text()) : std::string("<failed>");
}

// Every allocation fails while it lives.
typedef CFailingAllocator CNoMemory;

// Strings of the program never share a block; the sharing paths are reached
// by a copy only a derived class may make.
class CSharedFmtString : public CFmtString {
public:
    explicit CSharedFmtString(const CFmtString& other) : CFmtString(other) {}
};

static_assert(!std::is_copy_constructible<CFmtString>::value, "the program cannot copy a CFmtString");

const char* const nullText = 0;
const wchar_t* const nullWide = 0;
void* const somePointer = reinterpret_cast<void*>(0x12AB);

}  // namespace

TEST(FmtString, FormatsLikeTheRunTimeWithinTheMeasure)
{
    ExpectSameAsRunTime("Enter a number between %d and %d", 1, 7);
    ExpectSameAsRunTime("%%|100%%|%d%%", 5);
    ExpectSameAsRunTime("%i|%u|%o|%x|%X", -12, 3000000000u, 8, 255, 255);
    ExpectSameAsRunTime("%#x|%#o|%#X|%#.40x", 255, 8, 255, 1);
    ExpectSameAsRunTime("%+d|% d|%-6d|%06d|%-+6d|", 5, 5, 5, 5, 5);
    ExpectSameAsRunTime("%*d|%-*d|%*d|", 6, 42, 6, 42, -40, 42);
    ExpectSameAsRunTime("%.*d|%.*d|%.0d|", 5, 42, -3, 42, 0);
    ExpectSameAsRunTime("%.32d|%+.40d|%-40.40d|", -5, 5, -5);
    ExpectSameAsRunTime("%I64d|%I64x|%I64u", -1234567890123LL, 0x123456789ABCDEFLL, 18446744073709551615ULL);
    ExpectSameAsRunTime("%hd|%hu|%hx|%ld|%lx", 70000, 70000, 0x12345, -7, 255);
    ExpectSameAsRunTime("%s|%10s|%-10s|%.2s|%10.2s|%.0s|%.*s|", "abc", "abc", "abc", "abc", "abc", "abc", -1, "abc");
    ExpectSameAsRunTime("%hs|%ls|%S|%5S|%.2S|", "narrow", L"wide", L"wide", L"wide", L"wide");
    ExpectSameAsRunTime("%s|%.3s|%8s|%S", nullText, nullText, nullText, nullWide);
    ExpectSameAsRunTime("%c|%5c|%-5c|%5.1c|%C|%lc|%hc", 'a', 'b', 'c', 'd', L'W', L'X', 'y');
    ExpectSameAsRunTime("%e|%E|%g|%G|%.0e|%#.0e", 1.5, 12345.678, 0.0001, 1e20, 5.0, 5.0);
    ExpectSameAsRunTime("%.200e|%#.200g|%#.200g", -1e-300, 1e-300, 1e-4);
    ExpectSameAsRunTime("%f|%.2f|%10.3f|%-10.1f|%.0f|%#.0f", 1.5, 2.345, -3.25, 4.5, 9.9, 9.9);
    ExpectSameAsRunTime("%+f|% f|%+.0f|%.*f", 1.0, 1.0, 9.9, -1, 2.5);
    // An infinity has no digits to cover the sign that '+' or ' ' adds.
    ExpectSameAsRunTime("% .5f|%+.9f|% f|%+.0f", HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL);
    ExpectSameAsRunTime("%.300f", 1e300);
    ExpectSameAsRunTime("%.300f", -1e300);
    ExpectSameAsRunTime("%p|%20p|%-20p|%.12p|%#p", somePointer, somePointer, somePointer, somePointer, somePointer);
}

TEST(FmtString, MeasureFollowsTheRules)
{
    int count = 0;
    struct {
        int expected;
        int measured;
    } rows[] = {
        { 0, Measure("") },
        { 3, Measure("abc") },
        { 1, Measure("%%") },
        { 2, Measure("ab%") },               // ends inside an item
        { 34, Measure("%#x", 1) },           // '#' adds 2
        { 36, Measure("%##x", 1) },
        { 32, Measure("%d", 1) },
        { 40, Measure("%20.20d", 1) },
        { 40, Measure("%*.*d", 10, 30, 1) },
        { 40, Measure("%*d", -40, 1) },      // a negative width still pads
        { 33, Measure("%.32d", -5) },        // room for the sign
        { 32, Measure("%I64d", 1LL) },
        { 42, Measure("%I64d%s", 1LL, "abcdefghij") },  // I64 takes 8 bytes
        { 40, Measure("%20.20p", somePointer) },
        { 128, Measure("%e", 1.0) },
        { 128, Measure("%G", 1.0) },
        { 208, Measure("%100.100e", 1.0) },  // the exponent may follow a padded width
        { 308, Measure("%300.0E", 1.0) },
        { 208, Measure("%.200e", 1.0) },     // room for the exponent form
        { 8, Measure("%f", 1.5) },           // "%.6f"
        { 10, Measure("%.2f", 1.5) },
        { 20, Measure("%20f", 1.5) },
        { 9, Measure("%+f", 1.5) },          // room for the sign
        { 8, Measure("%.*f", -1, 1.5) },     // a negative precision is none
        { 608, Measure("%.300f", 1e300) },
        { 2, Measure("%c", 'a') },
        { 5, Measure("%5c", 'a') },
        { 2, Measure("%.1c", 'a') },         // no cut for a character
        { 1, Measure("%s", "") },
        { 4, Measure("%s", "abcd") },
        { 6, Measure("%s", nullText) },
        { 10, Measure("%10s", "abcd") },
        { 2, Measure("%.2s", "abcd") },
        { 10, Measure("%10.2s", "abcd") },   // the width pads after the cut
        { 4, Measure("%.5s", "abcd") },
        { 4, Measure("%.*s", -1, "abcd") },
        { 9, Measure("%hs|%hS", "abcd", "abcd") },  // both narrow
        { 4, Measure("%S", L"abcd") },
        { 4, Measure("%ls", L"abcd") },
        { 6, Measure("%S", nullWide) },
        { 0, Measure("%n", &count) },
        { 0, Measure("%y") },
        { 2, Measure("%#y") },
        { 3, Measure("%I64s%s", "abc") },    // I64 makes s take nothing
        { 35, Measure("%Ld%Fs", 1, "abc") },  // L and F mark nothing
        { INT_MAX, Measure("%99999999999d", 1) },
        { INT_MAX, Measure("%2147483647d%d", 1, 2) },
        { INT_MAX - 1, Measure("%*f", INT_MAX - 1, 1.0) },  // at once: the padding is not written out
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(rows[i].expected, rows[i].measured) << "row " << i;
}

TEST(FmtString, PrefixesTakeTheirWindowsMeaning)
{
    struct {
        const char* expected;
        std::string formatted;
    } rows[] = {
        { "abc|wide|abc", Formatted("%hS|%lS|%hs", "abc", L"wide", "abc") },
        { "n|W|W", Formatted("%hC|%C|%lc", 'n', L'W', L'W') },
        { "5|abc|x", Formatted("%Ld|%Ns|%Fc", 5, "abc", 'x') },
        { "-1234567890123|abc", Formatted("%I64d|%s", -1234567890123LL, "abc") },
        { "[2345]", Formatted("[%hx]", 0x12345) },
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(rows[i].expected, rows[i].formatted) << "row " << i;
}

TEST(FmtString, ItemsWithoutTextTakeOnlyTheirArguments)
{
    int count = 77;
    CFmtString text;
    ASSERT_TRUE(text.Printf("ab%ncd|%d", &count, 5));
    EXPECT_STREQ("abcd|5", text.Text());
    EXPECT_EQ(77, count);  // %n stores nothing

    ASSERT_TRUE(text.Printf("a%yb%d|%I64s%d|%I64S", 7, 8));
    EXPECT_STREQ("ab7|8|", text.Text());

    ASSERT_TRUE(text.Printf("ab%-5"));
    EXPECT_STREQ("ab", text.Text());
}

TEST(FmtString, WideTextConvertsToTheCodePage)
{
    const wchar_t wide[] = { 0x00E9, 0x3042, 0x20AC, 'z', 0 };
    char expected[32];
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, expected, static_cast<int>(sizeof expected), 0, 0);
    ASSERT_GT(bytes, 0);

    CFmtString text;
    ASSERT_TRUE(text.Printf("%S", wide));
    EXPECT_STREQ(expected, text.Text());
    EXPECT_GE(Measure("%S", wide), bytes - 1);

    char oneChar[8];
    int charBytes = WideCharToMultiByte(CP_ACP, 0, wide + 1, 1, oneChar, static_cast<int>(sizeof oneChar) - 1, 0, 0);
    ASSERT_GT(charBytes, 0);
    oneChar[charBytes] = 0;
    ASSERT_TRUE(text.Printf("%.1C", wide[1]));
    EXPECT_STREQ(oneChar, text.Text());
    EXPECT_GE(Measure("%.1C", wide[1]), charBytes);

    // A precision never splits a character of the code page.
    ASSERT_TRUE(text.Printf("%.1S", wide + 1));
    EXPECT_EQ(charBytes == 1 ? 1 : 0, text.Length());
}

namespace {

UINT processCodePage;

UINT WINAPI ProcessCodePage()
{
    return processCodePage;
}

}  // namespace

// The precision of %s counts bytes, as printf does, and stops before the
// character that would not fit in the process's code page (GetACP, seen here
// through the program's import of it); the width still pads to its bytes.
TEST(FmtString, TextPrecisionStopsBeforeACharacterThatWouldNotFit)
{
    CImportHook<decltype(&GetACP)> hook("kernel32.dll", "GetACP", ProcessCodePage);
    ASSERT_TRUE(hook.IsHooked());
    struct Case {
        UINT codePage;
        const char* format;
        const wchar_t* text;
        int kept;     // characters of the text
        int padding;  // blanks before them
    } cases[] = {
        {CP_UTF8, "%.4s", L"\x65E5\x672C\x8A9E", 1, 0},     // three 3-byte characters
        {CP_UTF8, "%.6s", L"\x65E5\x672C\x8A9E", 2, 0},
        {CP_UTF8, "%.8s", L"\x65E5\x672C\x8A9E", 2, 0},
        {CP_UTF8, "%.3s", L"\x0391\x03B8\x03AE", 1, 0},     // Greek, 2 bytes each
        {CP_UTF8, "%8.5s", L"\x041C\x043E\x0441", 2, 4},    // Cyrillic, padded to 8 bytes
        {CP_UTF8, "%.3s", L"\x05E9\x05DC", 1, 0},           // Hebrew
        {CP_UTF8, "%.4s", L"a\xD83D\xDE00z", 1, 0},         // the emoji's 4 bytes after 'a'
        {CP_UTF8, "%.5s", L"a\xD83D\xDE00z", 2, 0},
        {CP_UTF8, "%.2s", L"e\x0301", 1, 0},                // the accent's 2 bytes after 'e'
        {CP_UTF8, "%.*s", L"e\x0301", 2, 0},                // with a precision of 3 below
        {932, "%.3s", L"\x30A2\x30BD\x65E5", 1, 0},         // trail bytes 'A' and '\\'
        {932, "%.1s", L"\x30BD", 0, 0},
        {936, "%.3s", L"\x4E2D\x6587", 1, 0},
        {949, "%5.3s", L"\xD55C\xAD6D", 1, 3},
        {950, "%.3s", L"\x4E2D\x6587", 1, 0},
        {1252, "%.3s", L"Caf\x00E9", 3, 0},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::vector<int> ends;
        ASSERT_TRUE(InCodePage(c.codePage, c.text, bytes, &ends));
        SCOPED_TRACE(::testing::Message() << c.format << " in code page " << c.codePage);
        processCodePage = c.codePage;
        const std::string expected = std::string(c.padding, ' ') + bytes.substr(0, c.kept ? ends[c.kept - 1] : 0);
        CFmtString text;
        if (strchr(c.format, '*'))
            ASSERT_TRUE(text.Printf(c.format, 3, bytes.c_str()));
        else
            ASSERT_TRUE(text.Printf(c.format, bytes.c_str()));
        EXPECT_EQ(expected, text.Text());
        EXPECT_EQ(static_cast<int>(expected.size()), text.Length());
    }
}

TEST(FmtString, EmptyFormatStaysOnTheSharedEmptyBlock)
{
    CFmtString text;
    EXPECT_TRUE(text.IsSharedEmpty());
    EXPECT_EQ(-1, text.RefCount());
    EXPECT_EQ(0, text.Length());
    EXPECT_EQ(0, text.Capacity());
    EXPECT_STREQ("", text.Text());

    int count = 0;
    EXPECT_TRUE(text.Printf(""));
    EXPECT_TRUE(text.Printf("%n", &count));
    EXPECT_TRUE(text.IsSharedEmpty());
    EXPECT_EQ(-1, text.RefCount());

    CSharedFmtString copy(text);
    EXPECT_TRUE(copy.IsSharedEmpty());
    EXPECT_EQ(-1, text.RefCount());
}

TEST(FmtString, PrintfReplacesThePreviousText)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("long text %d", 12345));
    ASSERT_TRUE(text.Printf("x"));
    EXPECT_STREQ("x", text.Text());
    EXPECT_EQ(1, text.Length());
    ASSERT_TRUE(text.Printf(""));
    EXPECT_STREQ("", text.Text());
    EXPECT_EQ(0, text.Length());
}

TEST(FmtString, PrintfWithoutMemoryFailsAndKeepsTheText)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("keep"));
    const char* block = text.Text();
    CFmtString empty;
    {
        CNoMemory noMemory;
        EXPECT_FALSE(text.Printf("%s", "a text longer than the block"));
        EXPECT_FALSE(empty.Printf("x"));
    }
    EXPECT_EQ(block, text.Text());
    EXPECT_STREQ("keep", text.Text());
    EXPECT_EQ(4, text.Length());
    EXPECT_TRUE(empty.IsSharedEmpty());
    // Even with memory, a total beyond an int is refused.
    EXPECT_FALSE(text.Printf("%2147483647d%d", 1, 2));
    EXPECT_STREQ("keep", text.Text());
}

TEST(FmtString, PrintfReusesItsOwnBlockWhenItHasRoom)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("%d", 5));
    const char* block = text.Text();
    CNoMemory noMemory;
    EXPECT_TRUE(text.Printf("%d", 77));
    EXPECT_EQ(block, text.Text());
    EXPECT_STREQ("77", text.Text());
}

TEST(FmtString, ReserveWritableWithoutMemoryReturnsNullAndKeepsTheText)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("abc"));
    const char* block = text.Text();
    CSharedFmtString copy(text);
    CNoMemory noMemory;
    EXPECT_EQ(0, text.ReserveWritable(10));
    EXPECT_EQ(0, copy.ReserveWritable(0));  // shared, so it must copy
    EXPECT_FALSE(text.AllocateBlock(10));
    EXPECT_EQ(block, text.Text());
    EXPECT_EQ(block, copy.Text());
    EXPECT_STREQ("abc", text.Text());
    EXPECT_EQ(3, text.Length());
    EXPECT_EQ(2, text.RefCount());
}

TEST(FmtString, ReserveWritableCopiesWhenSharedOrShort)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("abc"));
    ASSERT_EQ(3, text.Capacity());
    const char* block = text.Text();
    EXPECT_EQ(block, text.ReserveWritable(2));

    char* grown = text.ReserveWritable(10);
    ASSERT_NE(static_cast<char*>(0), grown);
    EXPECT_STREQ("abc", grown);
    EXPECT_EQ(3, text.Length());
    EXPECT_EQ(10, text.Capacity());
    EXPECT_EQ(1, text.RefCount());

    CSharedFmtString copy(text);
    EXPECT_EQ(text.Text(), copy.Text());
    EXPECT_EQ(2, text.RefCount());
    char* own = copy.ReserveWritable(0);
    ASSERT_NE(static_cast<char*>(0), own);
    EXPECT_NE(text.Text(), own);
    EXPECT_STREQ("abc", own);
    EXPECT_EQ(3, copy.Capacity());  // the larger of the minimum and the length
    EXPECT_EQ(1, text.RefCount());
    EXPECT_EQ(1, copy.RefCount());
}

TEST(FmtString, PrintfOnASharedBlockLeavesTheOtherString)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("first"));
    CSharedFmtString copy(text);
    ASSERT_TRUE(copy.Printf("second"));
    EXPECT_STREQ("first", text.Text());
    EXPECT_STREQ("second", copy.Text());
    EXPECT_EQ(1, text.RefCount());
    EXPECT_EQ(1, copy.RefCount());
}

TEST(FmtString, UnshareCopiesOnlyASharedBlock)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("%s", "abc"));
    const char* block = text.Text();
    text.Unshare();
    EXPECT_EQ(block, text.Text());

    CSharedFmtString copy(text);
    copy.Unshare();
    EXPECT_NE(block, copy.Text());
    EXPECT_STREQ("abc", copy.Text());
    EXPECT_EQ(3, copy.Length());
    EXPECT_EQ(3, copy.Capacity());
    EXPECT_EQ(1, text.RefCount());
    EXPECT_EQ(1, copy.RefCount());

    // Without memory the unshared string is left empty; the other keeps the text.
    CSharedFmtString third(text);
    {
        CNoMemory noMemory;
        third.Unshare();
    }
    EXPECT_TRUE(third.IsSharedEmpty());
    EXPECT_STREQ("abc", text.Text());
    EXPECT_EQ(1, text.RefCount());
}

TEST(FmtString, CommitLengthMeasuresOrCuts)
{
    CFmtString text;
    char* block = text.ReserveWritable(10);
    ASSERT_NE(static_cast<char*>(0), block);
    memcpy(block, "hello", 6);
    text.CommitLength(-1);
    EXPECT_EQ(5, text.Length());

    CSharedFmtString copy(text);
    copy.CommitLength(2);
    EXPECT_STREQ("he", copy.Text());
    EXPECT_EQ(2, copy.Length());
    EXPECT_STREQ("hello", text.Text());
    EXPECT_EQ(5, text.Length());
}

TEST(FmtString, ReleasingASharedBlockLowersItsCount)
{
    CFmtString text;
    ASSERT_TRUE(text.Printf("abc"));
    {
        CSharedFmtString copy(text);
        EXPECT_EQ(2, text.RefCount());
    }
    EXPECT_EQ(1, text.RefCount());

    CSharedFmtString copy(text);
    copy.ResetToEmpty();
    EXPECT_TRUE(copy.IsSharedEmpty());
    EXPECT_EQ(1, text.RefCount());
    text.ResetToEmpty();
    EXPECT_TRUE(text.IsSharedEmpty());
    EXPECT_EQ(-1, text.RefCount());
}

TEST(FmtString, AllocateBlockSetsTheHeader)
{
    CFmtString text;
    ASSERT_TRUE(text.AllocateBlock(0));
    EXPECT_TRUE(text.IsSharedEmpty());

    ASSERT_TRUE(text.AllocateBlock(4));
    EXPECT_FALSE(text.IsSharedEmpty());
    EXPECT_EQ(1, text.RefCount());
    EXPECT_EQ(4, text.Length());
    EXPECT_EQ(4, text.Capacity());
    EXPECT_EQ('\0', text.Text()[4]);
    EXPECT_FALSE(text.AllocateBlock(-1));
}
