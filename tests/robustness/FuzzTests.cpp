/*
 * Feeds seeded random input to SplitTaggedText, ParseColorText, CFmtString::Printf and
 * WholeCharacterBytes, and compares the results with a second, plainer derivation of the same
 * answer. A test builds its text with RandomText or CFormatMaker, puts it in a CGuardedRegion,
 * calls the routine, and checks bounds before exact contents. The exact checks are skipped for
 * texts that the plain derivation cannot judge. The format test also sends the framework's
 * allocations through GuardedRealloc, which relies on blockRegions and regionUsed being set first.
 * A test takes its draws from a single CRandom, so adding, removing or reordering one changes the
 * cases that follow it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/LinkLabel.h"
#include "framework/FmtString.h"
#include "framework/Memory.h"
#include "framework/MemoryHooks.h"
#include "framework/WholeCharacters.h"
#include "tests/support/fixtures/CheckScale.h"
#include "tests/support/fixtures/MeasureFormat.h"
#include "tests/support/fixtures/ScriptTexts.h"
#include "tests/support/standins/GuardPage.h"

using namespace trellwick;

// Random texts, each placed against a guard page: a read or write past the
// text, or past a formatted string's block, ends the program naming the seed
// and the case, which the same seed gives again on every build.

namespace {

const int fullCases = 100000;
const int shortCases = 5000;

// Joins random pieces, with single raw bytes strewn among them. The raw bytes start at 1, because
// a NUL would end the text early for routines that take a C string. The pieces must not be empty,
// as one is picked by index.
std::string RandomText(CRandom& random, const std::vector<std::string>& pieces, int maxPieces)
{
    std::string text;
    // The rarer longer texts have up to four times the pieces: for a maxPieces of 12 that is 48,
    // which at 4 bytes each is 192 bytes, well within a region of 2048.
    int count = random.OneIn(50) ? random.Between(0, 4 * maxPieces) : random.Between(0, maxPieces);
    for (int i = 0; i < count; ++i) {
        if (random.OneIn(4))
            text += static_cast<char>(random.Between(1, 255));
        else
            text += pieces[random.Below(static_cast<int>(pieces.size()))];
    }
    return text;
}

// Bytes from 0x80 up fail in either case: as signed chars they are negative and so below the
// space, as unsigned ones they are above the tilde.
bool IsPrintableAscii(const std::string& text)
{
    for (char c : text) {
        if (c < ' ' || c > '~')
            return false;
    }
    return true;
}

// Changes ASCII letters alone and keeps the length, so an offset found in the result is also valid
// in the original text.
std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// One part as offset and length; -1 for a part that is not there.
struct Part {
    int offset;
    int length;
    bool operator==(const Part& other) const { return offset == other.offset && length == other.length; }
};

// The length is kept as given even when the part is NULL, so that the caller can check that an
// absent part has length 0. A part that is not NULL must point into text, or the subtraction means
// nothing.
Part PartOf(const char* text, const char* part, int length)
{
    Part p = {part ? static_cast<int>(part - text) : -1, length};
    return p;
}

}  // namespace

TEST(Fuzz, SplitTaggedTextStaysInsideTheTextAndFindsTheFirstPair)
{
    CFaultReport::Install();
    const unsigned long long seed = 0x5EED0001;
    CRandom random(seed);
    // Besides whole tags there are fragments that can join into one, such as "<", "A" and ">", or
    // into a near miss.
    const std::vector<std::string> pieces = {"<A>", "</A>", "<a>", "</a>", "<", ">", "/", "A", "a", "x", " ", "<A", "</"};
    CGuardedRegion region(2048);
    const int cases = CheckCount(fullCases, shortCases);
    int withLink = 0;
    for (int index = 0; index < cases; ++index) {
        // Named before the routine runs, since a fault leaves no later chance to say which case it
        // was.
        CFaultReport::Name("SplitTaggedText seed 0x%llX case %d", seed, index);
        const std::string source = RandomText(random, pieces, 12);
        const char* text = region.PlaceText(source.c_str());
        ASSERT_TRUE(text);
        const TaggedText split = SplitTaggedText(text);
        const char* before = split.before;
        const char* link = split.link;
        const char* after = split.after;
        const int beforeLength = split.beforeLength, linkLength = split.linkLength, afterLength = split.afterLength;

        const int n = static_cast<int>(strlen(text));
        const Part parts[3] = {PartOf(text, before, beforeLength), PartOf(text, link, linkLength),
                               PartOf(text, after, afterLength)};
        // These bounds hold for every text, whatever its bytes. An empty part may start at the
        // very end: "<a>" has its link at offset 3 with length 0, and n is 3.
        for (const Part& part : parts) {
            ASSERT_GE(part.length, 0) << "case " << index;
            if (part.offset == -1)
                ASSERT_EQ(0, part.length) << "case " << index;
            else
                ASSERT_TRUE(part.offset >= 0 && part.offset + part.length <= n) << "case " << index;
        }
        withLink += link != NULL;
        if (!IsPrintableAscii(source))
            continue;  // the case-blind tag test belongs to the locale beyond ASCII

        // The first "<a>", then the first "</a>" after it, in any case.
        Part expected[3] = {{-1, 0}, {-1, 0}, {-1, 0}};
        // Searching a lowered copy makes the search blind to case without leaning on the locale.
        const std::string lower = Lower(source);
        const size_t open = lower.find("<a>");
        // For "x<A>go</a>!" open is 1 and close is 6, so the parts are 0+1, 4+2 and 10+1. Without
        // an opening tag all three stay absent, the leading part too.
        if (open != std::string::npos) {
            // A tag at the very start leaves the leading part absent, not present with length 0.
            if (open > 0)
                expected[0] = Part{0, static_cast<int>(open)};
            // The search starts behind the opening tag, so a closing tag in front of it does not
            // count.
            const size_t close = lower.find("</a>", open + 3);
            const int linkStart = static_cast<int>(open) + 3;
            // An opening tag without a closing one gives a link that is present but empty, and the
            // text behind it belongs to no part: "a<a>b" gives 0+1, 4+0 and an absent third part.
            expected[1] = Part{linkStart, close == std::string::npos ? 0 : static_cast<int>(close) - linkStart};
            // Nothing behind the closing tag means an absent part, as with the leading one.
            if (close != std::string::npos && static_cast<int>(close) + 4 < n)
                expected[2] = Part{static_cast<int>(close) + 4, n - static_cast<int>(close) - 4};
        }
        for (int p = 0; p < 3; ++p) {
            ASSERT_TRUE(expected[p] == parts[p])
                << "case " << index << " \"" << source << "\" part " << p << ": " << parts[p].offset << "+"
                << parts[p].length << " for " << expected[p].offset << "+" << expected[p].length;
        }
    }
    printf("SplitTaggedText: %d texts, %d with a link part\n", cases, withLink);
}

namespace {

// The settings' colour form as the Part describes it, from the same text.
COLORREF ExpectedColor(const std::string& source)
{
    // The first two components must each end at a comma; the third is whatever follows the second
    // comma. For "255,300,-1" the values are 255, 300 and -1, and their low bytes give RGB(255,
    // 44, 255).
    int components[2];
    size_t position = 0;
    for (int i = 0; i < 2; ++i) {
        size_t comma = source.find(',', position);
        if (comma == std::string::npos)
            return CLR_INVALID;
        // A component without digits reads as 0, so ",,5" is RGB(0, 0, 5). One too large for a
        // long is held at LONG_MAX, whose low byte is 255.
        components[i] = static_cast<int>(strtol(source.substr(position, comma - position).c_str(), NULL, 10));
        // A component of -1 makes the text invalid in the first two places only; in the third it
        // becomes 255.
        if (components[i] == -1)
            return CLR_INVALID;
        position = comma + 1;
    }
    // "1,2," is invalid because nothing follows the second comma, while a single space there is
    // enough to give a blue of 0.
    if (position == source.size())
        return CLR_INVALID;
    int blue = static_cast<int>(strtol(source.c_str() + position, NULL, 10));
    return RGB(components[0] & 0xFF, components[1] & 0xFF, blue & 0xFF);
}

}  // namespace

TEST(Fuzz, ParseColorTextReadsNoFurtherThanTheText)
{
    CFaultReport::Install();
    const unsigned long long seed = 0x5EED0002;
    CRandom random(seed);
    // The comma is listed three times among 18 pieces, so it is drawn more often than the others
    // and more texts reach a third component.
    const std::vector<std::string> pieces = {"0", "1", "2", "5", "9", "255", "-1", "-", "+", ",", ",", ",",
                                             " ", "\t", "a", "99999999999", "300", "0x1"};
    CGuardedRegion region(2048);
    const int cases = CheckCount(fullCases, shortCases);
    int colours = 0;
    for (int index = 0; index < cases; ++index) {
        CFaultReport::Name("ParseColorText seed 0x%llX case %d", seed, index);
        const std::string source = RandomText(random, pieces, 8);
        char* text = region.PlaceText(source.c_str());
        ASSERT_TRUE(text);
        const COLORREF parsed = ParseColorText(text);
        // CLR_INVALID has all bits set and a colour made by RGB has a zero top byte, so no other
        // value is possible. This holds in every code page, unlike the exact comparison below.
        ASSERT_TRUE(parsed == CLR_INVALID || (parsed & 0xFF000000) == 0) << "case " << index;
        // In a single-byte code page each byte is a character.
        if (GetACP() == 1252) {
            ASSERT_EQ(ExpectedColor(source), parsed) << "case " << index << " \"" << source << "\"";
        }
        colours += parsed != CLR_INVALID;
    }
    printf("ParseColorText: %d texts, %d read as a colour\n", cases, colours);
}

namespace {

// A block allocator for the formatted strings: each block ends right before a
// guard page, so that a write past the terminator faults.
CGuardedRegion* blockRegions[2];
// Each region lends out one block at a time, and the flag is true until that block is freed.
bool regionUsed[2];

// Allocates, frees and resizes, as the arguments ask: a size of 0 frees, a NULL block allocates.
// Both blockRegions must be set before the first call, since they are used without a test.
void* GuardedRealloc(void* block, size_t bytes)
{
    if (bytes == 0) {
        for (int r = 0; r < 2; ++r) {
            // A block inside a region never came from the heap, so it must not reach free;
            // clearing the flag is all that releases it.
            if (blockRegions[r]->Holds(block)) {
                regionUsed[r] = false;
                return 0;
            }
        }
        free(block);
        return 0;
    }
    if (!block) {
        for (int r = 0; r < 2; ++r) {
            if (!regionUsed[r] && bytes <= blockRegions[r]->Room()) {
                regionUsed[r] = true;
                // The block is pushed against the region's end: 10 bytes start 10 before it, and
                // an eleventh lies in the guard page. The address is therefore only as aligned as
                // the size makes it.
                return blockRegions[r]->End() - bytes;
            }
        }
    }
    return realloc(block, bytes);  // larger than the regions: without a guard
}

enum ArgType { ARG_INT, ARG_INT64, ARG_DOUBLE, ARG_TEXT, ARG_WIDE };

// One argument as a tagged value. Format reads only the member that type selects; the others stay
// zero.
struct Arg {
    ArgType type;
    int intValue;
    long long int64Value;
    double doubleValue;
    const char* text;
    const wchar_t* wide;
};

// Also the number of text regions a CFormatMaker needs, and the depth at which Format stops. Each
// further argument multiplies the instantiations of Format by five: with three there are 1 + 5 +
// 25 + 125.
const int maxArgs = 3;

// Calls Printf and the measure with the arguments as their own types.
template <int Depth, class... Values>
bool Format(CFmtString& text, int& measured, const char* format, const Arg* args, int count, Values... values)
{
    // Each level moves one run-time Arg into the pack with its real type, because a variadic
    // callee reads arguments by the size the format implies. An int and a text go through
    // Format<1> and Format<2>, where count is 0 and the calls below are made. The constexpr test
    // ends the recursion, so a count above maxArgs would drop arguments.
    if constexpr (Depth < maxArgs) {
        if (count > 0) {
            switch (args->type) {
            case ARG_INT:
                return Format<Depth + 1>(text, measured, format, args + 1, count - 1, values..., args->intValue);
            case ARG_INT64:
                return Format<Depth + 1>(text, measured, format, args + 1, count - 1, values..., args->int64Value);
            case ARG_DOUBLE:
                return Format<Depth + 1>(text, measured, format, args + 1, count - 1, values..., args->doubleValue);
            case ARG_TEXT:
                return Format<Depth + 1>(text, measured, format, args + 1, count - 1, values..., args->text);
            case ARG_WIDE:
                return Format<Depth + 1>(text, measured, format, args + 1, count - 1, values..., args->wide);
            }
        }
    }
    // Measured first and from the same values, so that the caller has the measure even when Printf
    // fails.
    measured = Measure(format, values...);
    return text.Printf(format, values...);
}

// These run from an empty text to a surrogate pair and U+FFFF, so a conversion meets characters
// that may need several bytes or have no counterpart in the code page.
const wchar_t* const wideTexts[] = {L"", L"wide", L"caf\x00E9", L"\x263A smile", L"\xD83D\xDE00", L"\x4E2D\x6587", L"a\xFFFF"};

// Makes a format together with arguments that match it. Arguments are appended in the order the
// format reads them: width star, precision star, then the value. The text pointers lead into
// textRegions, which must hold maxArgs regions, and the pointer for 'n' leads into this object, so
// both must outlive the use of the arguments.
class CFormatMaker {
public:
    CFormatMaker(CRandom& random, CGuardedRegion* textRegions) : random(random), textRegions(textRegions) {}

    // The body of a format, its arguments, and maybe a tail that ends inside
    // an item (it may take arguments of its own, but writes nothing).
    void Make(std::string& body, std::string& tail, std::vector<Arg>& args)
    {
        args.clear();
        body.clear();
        tail.clear();
        // The regions are filled anew from the first, so text pointers from an earlier Make no
        // longer hold their texts.
        textsUsed = 0;
        int items = random.Between(0, 8);
        for (int i = 0; i < items; ++i) {
            switch (random.Below(4)) {
            case 0:
                body += Literal();
                break;
            case 1:
                body += "%%";
                break;
            default:
                body += Item(args, false);
                break;
            }
        }
        // Made after the body, so that its arguments come behind all of the body's.
        if (random.OneIn(5))
            tail = Item(args, true);
    }

private:
    std::string Literal()
    {
        std::string text;
        int length = random.Between(1, 6);
        while (static_cast<int>(text.size()) < length) {
            char c = static_cast<char>(random.Between(1, 255));
            // A '%' would start an item without an argument, and a lead byte would swallow the
            // byte after it, perhaps the '%' of the next item. Rejected characters do not count
            // towards the length.
            if (c != '%' && !IsDBCSLeadByte(static_cast<BYTE>(c)))
                text += c;
        }
        return text;
    }

    // Values for a '*' width or precision. INT_MIN has no positive counterpart in an int, and
    // INT_MAX - 5 overflows as soon as more than 5 is added to it.
    int StarValue()
    {
        switch (random.Below(12)) {
        case 0:
            return INT_MAX;
        case 1:
            return INT_MIN;
        case 2:
            return INT_MAX - 5;
        default:
            return random.Between(-1000, 1000);
        }
    }

    // Appends a random argument of the type, or returns false and leaves the list alone when it is
    // full. After false the caller must not write anything into the format that would read an
    // argument.
    bool TakeArg(std::vector<Arg>& args, ArgType type)
    {
        if (static_cast<int>(args.size()) >= maxArgs)
            return false;
        Arg arg = {};
        arg.type = type;
        switch (type) {
        case ARG_INT:
            arg.intValue = static_cast<int>(random.Next());
            if ((arg.intValue & 0xFF) == 0)
                arg.intValue |= 0x41;  // a NUL character would end the text early
            break;
        case ARG_INT64:
            arg.int64Value = static_cast<long long>(random.Next());
            break;
        case ARG_DOUBLE:
            arg.doubleValue = Double();
            break;
        case ARG_TEXT:
            arg.text = Text();
            break;
        case ARG_WIDE:
            arg.wide = random.OneIn(10) ? NULL : wideTexts[random.Below(sizeof(wideTexts) / sizeof(wideTexts[0]))];
            break;
        }
        args.push_back(arg);
        return true;
    }

    double Double()
    {
        switch (random.Below(10)) {
        case 0:
            return DBL_MAX;
        case 1:
            return -DBL_MIN / 8;  // below the smallest normal number
        case 2:
            return HUGE_VAL;
        case 3:
            return nan("");
        case 4:
            return -0.0;
        default:
            // The divisor is 2 to the power 53, so 53 random bits become a factor from -0.5 up to
            // but not including 0.5. The powers of ten reach from below the smallest normal number
            // to near the largest.
            return (static_cast<double>(random.Next() >> 11) / 9007199254740992.0 - 0.5) *
                   pow(10.0, random.Between(-320, 308));
        }
    }

    // Returns NULL at times, as a null text is an input to try as well. Each text takes a region
    // of its own, so every one ends at its own guard page.
    const char* Text()
    {
        if (random.OneIn(10) || textsUsed >= maxArgs)
            return NULL;
        std::string text;
        int length = random.Between(0, 30);
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(random.Between(1, 255));
        return textRegions[textsUsed++].PlaceText(text.c_str());
    }

    // A format item with the argument its type takes; cut short, it is the tail.
    std::string Item(std::vector<Arg>& args, bool cut)
    {
        std::string item = "%";
        for (int f = random.Below(4); f > 0; --f) {
            // The '*' stands among the flags, so a width from the arguments can come more than
            // once, or before another flag.
            const char flag = "#-+0 *"[random.Below(6)];
            if (flag == '*') {
                // With no room for its argument the star is left out; written, it would take the
                // argument meant for a later item.
                if (!TakeArg(args, ARG_INT))
                    continue;
                args.back().intValue = StarValue();
            }
            item += flag;
        }
        if (random.OneIn(2))
            item += std::to_string(random.Between(0, 999));
        if (random.OneIn(2)) {
            item += '.';
            // The star is written only once its argument is in the list. If neither branch is
            // taken the item keeps a bare '.', which is also a form to try.
            if (random.OneIn(3) && TakeArg(args, ARG_INT)) {
                args.back().intValue = StarValue();
                item += '*';
            } else if (random.OneIn(2)) {
                item += std::to_string(random.Between(0, 999));
            }
        }
        static const char* const prefixes[] = {"", "", "", "I64", "h", "l", "F", "L", "N"};
        const std::string prefix = prefixes[random.Below(sizeof(prefixes) / sizeof(prefixes[0]))];
        item += prefix;
        if (cut)
            return item;  // ends inside the item: the type is never read
        static const char types[] = "cCsSdiouxXpeEgGfnyZk!";
        const char type = types[random.Below(sizeof(types) - 1)];
        ArgType argType;
        // An item that takes no argument is written as it is; any other needs TakeArg to succeed
        // first, and the order of the two calls matters because TakeArg changes the list.
        if (!ArgumentOf(prefix, type, argType) || TakeArg(args, argType)) {
            // ArgumentOf returns true for 'n' with every prefix, so back() is the argument just
            // added. Its random text is replaced by the address of an int, which travels as the
            // same kind of pointer.
            if (type == 'n')
                args.back().text = reinterpret_cast<const char*>(&countTarget);
            return item + type;
        }
        return item + 'y';  // no room for another argument: a type that takes none
    }

    // The argument a type takes; false for one that takes none.
    static bool ArgumentOf(const std::string& prefix, char type, ArgType& argType)
    {
        // This table must agree with what the formatter reads for each prefix and type. One wrong
        // entry would shift every argument behind it.
        const bool is64 = prefix == "I64";
        const bool narrow = prefix == "h", wide = prefix == "l";
        switch (type) {
        case 'c':
        case 'C':
            if (is64)
                return false;
            argType = ARG_INT;
            return true;
        case 's':
        case 'S':
            if (is64)
                return false;
            // A plain 's' is narrow and a plain 'S' is wide; "h" makes both narrow and "l" makes
            // both wide. The other prefixes change nothing here.
            argType = wide || (type == 'S' && !narrow) ? ARG_WIDE : ARG_TEXT;
            return true;
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            // Only "I64" widens the argument: "h" values are promoted to int, and a long is as
            // large as an int on Windows.
            argType = is64 ? ARG_INT64 : ARG_INT;
            return true;
        case 'p':
        case 'n':
            argType = ARG_TEXT;
            return true;
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'f':
            argType = ARG_DOUBLE;
            return true;
        }
        return false;
    }

    CRandom& random;
    CGuardedRegion* textRegions;
    int textsUsed = 0;
    int countTarget = 0;
};

}  // namespace

TEST(Fuzz, FmtStringNeverWritesPastItsMeasure)
{
    CFaultReport::Install();
    const unsigned long long seed = 0x5EED0003;
    CRandom random(seed);
    // The plain and the marked format are in use at the same time, so each has its own region; the
    // same goes for the blocks of the two strings.
    CGuardedRegion formats[2] = {CGuardedRegion(8192), CGuardedRegion(8192)};
    CGuardedRegion texts[maxArgs];
    CGuardedRegion blocks[2] = {CGuardedRegion(65536), CGuardedRegion(65536)};
    // The regions and flags must be ready before the hook is installed, as GuardedRealloc uses
    // both from its first call.
    blockRegions[0] = &blocks[0];
    blockRegions[1] = &blocks[1];
    regionUsed[0] = regionUsed[1] = false;
    ReallocFunction previous = SetReallocFunction(GuardedRealloc);
    CFormatMaker maker(random, texts);
    const int cases = CheckCount(fullCases, shortCases);
    int formatted = 0;
    std::string body, tail;
    std::vector<Arg> args;
    for (int index = 0; index < cases; ++index) {
        CFaultReport::Name("CFmtString seed 0x%llX case %d", seed, index);
        maker.Make(body, tail, args);
        const char* format = formats[0].PlaceText((body + tail).c_str());
        // The same with one more character after the body: it shows only
        // when the body's own text stayed within its measure.
        const char* marked = formats[1].PlaceText((body + "Z" + tail).c_str());
        ASSERT_TRUE(format && marked);
        CFmtString text, markedText;
        int measured = 0, markedMeasured = 0;
        const bool done = Format<0>(text, measured, format, args.data(), static_cast<int>(args.size()));
        const bool markedDone =
            Format<0>(markedText, markedMeasured, marked, args.data(), static_cast<int>(args.size()));
        if (!done) {
            // Only a measure too large for a block fails here.
            ASSERT_TRUE(measured == INT_MAX || measured > 65536 * 16) << "case " << index << " \"" << format << "\"";
            continue;
        }
        ++formatted;
        ASSERT_LE(text.Length(), measured) << "case " << index;
        ASSERT_LE(text.Length(), text.Capacity()) << "case " << index;
        // This equality needs a text without an inner NUL, which is why the maker keeps NUL out of
        // its literals and characters.
        ASSERT_EQ(text.Length(), lstrlenA(text.Text())) << "case " << index;
        // One more than INT_MAX does not fit in an int, so the comparison is left out there.
        if (measured < INT_MAX) {
            ASSERT_EQ(measured + 1, markedMeasured) << "case " << index;
        }
        // The marked text may fail alone, as it needs one more character. If "abc" were measured
        // as 2, the plain text would be "ab" and the marked one, measured as 3, "abc" instead of
        // "abZ".
        if (markedDone) {
            ASSERT_EQ(std::string(text.Text()) + "Z", markedText.Text())
                << "case " << index << " \"" << marked << "\": the body's text was cut at its measure";
        }
    }
    // The strings lived inside the loop, so their blocks have gone back to GuardedRealloc before
    // the former function returns.
    SetReallocFunction(previous);
    printf("CFmtString: %d formats, %d formatted\n", cases, formatted);
}

namespace {

// Whether the platform's conversion takes the bytes as whole characters of the code page.
bool IsWholeInCodePage(UINT codePage, const char* text, int length)
{
    // Length 0 is answered here because MultiByteToWideChar fails on it. With no output buffer the
    // call only returns the size needed, and 0 for an invalid or cut character.
    return length == 0 || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, NULL, 0) > 0;
}

}  // namespace

TEST(Fuzz, WholeCharacterBytesReadsNoFurtherThanItsLimitAndCutsNoCharacter)
{
    CFaultReport::Install();
    const unsigned long long seed = 0x5EED0004;
    CRandom random(seed);
    // The characters of every script each code page holds, and ASCII.
    std::vector<std::vector<std::string>> characters;
    // One list per code page in the order of textCodePages, so that a single index later picks
    // both.
    for (UINT codePage : textCodePages) {
        std::vector<std::string> pieces = {"a", "<", "A", "\\", " "};
        for (const ScriptText& script : scriptTexts) {
            std::string bytes;
            std::vector<int> ends;
            if (!InCodePage(codePage, script.text, bytes, &ends))
                continue;
            // An entry of ends is the offset just past a character: ends of 2, 4 and 5 give pieces
            // of 2, 2 and 1 bytes. The assignment reads ends[i] before i moves on.
            for (size_t i = 0, start = 0; i < ends.size(); start = ends[i++])
                pieces.push_back(bytes.substr(start, ends[i] - start));
        }
        characters.push_back(pieces);
    }
    CGuardedRegion region(2048);
    const int cases = CheckCount(fullCases, shortCases);
    int whole = 0;
    for (int index = 0; index < cases; ++index) {
        CFaultReport::Name("WholeCharacterBytes seed 0x%llX case %d", seed, index);
        const int page = random.Below(static_cast<int>(characters.size()));
        const UINT codePage = textCodePages[page];
        const std::string source = RandomText(random, characters[page], 12);
        const int length = static_cast<int>(source.size());
        // The limit may lie past the text. For 5 bytes, limits 0 to 5 leave no terminator and the
        // limit alone must stop the read; with 6 and 7 the terminator must.
        const int limit = random.Between(0, length + 2);
        // Unended when the limit lies within the text: the byte at the limit is the guard.
        const char* text = limit <= length ? static_cast<const char*>(region.Place(source.data(), limit))
                                           : region.PlaceText(source.c_str());
        ASSERT_TRUE(text);
        const int kept = WholeCharacterBytes(codePage, text, limit);
        const int within = std::min(limit, length);
        ASSERT_TRUE(kept >= 0 && kept <= within) << "case " << index;
        if (!IsWholeInCodePage(codePage, source.c_str(), length))
            continue;  // a random byte: the platform reads such bytes in its own way
        ++whole;
        // The longest run of whole characters within the limit.
        int expected = within;
        // Ends at 0 at the latest, since an empty run counts as whole. With "a" and a two-byte
        // character, a limit of 2 cuts the second in half, so the expected length falls to 1.
        while (!IsWholeInCodePage(codePage, source.c_str(), expected))
            --expected;
        ASSERT_EQ(expected, kept) << "case " << index << " in code page " << codePage;
    }
    printf("WholeCharacterBytes: %d texts, %d of whole characters\n", cases, whole);
}
