#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>

#include "controls/LinkLabel.h"
#include "tests/support/standins/GuardPage.h"

using namespace trellwick;

namespace {

// A text whose NUL is the last byte before an inaccessible page: reading
// past the end ends the test program at once.
struct CGuardedText {
    explicit CGuardedText(const char* text) : start(region.PlaceText(text)) { CFaultReport::Install(); }

    CGuardedRegion region;
    char* start;
};

// "-" for a part that is not there, the part's text otherwise (possibly empty).
std::string Part(const char* text, const char* part, int length)
{
    if (!part)
        return length == 0 ? "-" : "null with a length";
    if (part < text || part + length > text + strlen(text))
        return "outside the text";
    return std::string(part, length);
}

struct SplitCase {
    const char* text;
    const char* before;
    const char* link;
    const char* after;
};

const SplitCase splitCases[] = {
    {"Click this link to visit <a>Quillmere</a> web site (using links style)", "Click this link to visit ",
     "Quillmere", " web site (using links style)"},
    {"<A>word</A>", "-", "word", "-"},
    {"first <A>second", "first ", "", "-"},  // no closing tag: an empty link, no after part
    {"no tags at all", "-", "-", "-"},
    {"p</A>q<A>s</A>t<A>u</A>", "p</A>q", "s", "t<A>u</A>"},  // only the first pair counts
    {"x<A>y<A>z</A>", "x", "y<A>z", "-"},
    {"ends in <", "-", "-", "-"},
    {"ends in <A", "-", "-", "-"},
    {"x<A>y</A", "x", "", "-"},
    {"x<A>y</", "x", "", "-"},
    {"x<a>y</a>", "x", "y", "-"},
    {"<", "-", "-", "-"},
    {"", "-", "-", "-"},
};

}  // namespace

TEST(SplitTaggedText, FindsTheFirstPairOfTagsWithoutReadingPastTheText)
{
    for (const SplitCase& c : splitCases) {
        CGuardedText text(c.text);
        const TaggedText parts = SplitTaggedText(text.start);
        EXPECT_EQ(c.before, Part(text.start, parts.before, parts.beforeLength)) << '"' << c.text << '"';
        EXPECT_EQ(c.link, Part(text.start, parts.link, parts.linkLength)) << '"' << c.text << '"';
        EXPECT_EQ(c.after, Part(text.start, parts.after, parts.afterLength)) << '"' << c.text << '"';
    }
}

namespace {

struct ColorCase {
    const char* text;
    COLORREF expected;
};

const ColorCase colorCases[] = {
    {"0,0,255", 0x00FF0000},
    {"128,0,128", 0x00800080},
    {"1,2,300", 0x002C0201},       // each component cut to 8 bits
    {"1,2,3,4", 0x00030201},       // blue is the number at the start of the rest
    {"a,b,c", 0x00000000},         // not numbers: black
    {"-2,0,0", 0x000000FE},
    {"0,0,-1", 0x00FF0000},        // a blue of -1 is not rejected
    {" 12, 34, 56", 0x0038220C},   // blanks before each number
    {"-1,0,0", CLR_INVALID},       // a red or green of -1 is
    {"0,-1,0", CLR_INVALID},
    {"1,2", CLR_INVALID},
    {"12", CLR_INVALID},
    {"1,2,", CLR_INVALID},         // ends right after the second comma
    {"", CLR_INVALID},
};

}  // namespace

TEST(ParseColorText, ReadsTheSettingsFormOrRejectsIt)
{
    // Each text ends at a guard page: the parser must stop at its NUL.
    for (const ColorCase& c : colorCases) {
        CGuardedText text(c.text);
        EXPECT_EQ(c.expected, ParseColorText(text.start)) << '"' << c.text << '"';
    }
}

TEST(SplitTaggedText, UsesTheTargetWhenTheLabelHasNoText)
{
    CLinkLabel label(LINKSTYLE_TAGGED);
    ASSERT_TRUE(label.SetLinkTarget("a<A>b</A>c"));
    const TaggedText parts = SplitTaggedText(label.DisplayText());
    EXPECT_EQ("a", Part(label.LinkTarget(), parts.before, parts.beforeLength));
    EXPECT_EQ("b", Part(label.LinkTarget(), parts.link, parts.linkLength));
    EXPECT_EQ("c", Part(label.LinkTarget(), parts.after, parts.afterLength));
}
