/*
 * Tests which texts count as web addresses and what target is read from the registry, with
 * defaultLinkTarget as the fallback. One table feeds text straight to IsWebAddress; the other
 * stores raw bytes of a given registry type and reads them back through ReadLinkTarget. The key
 * under HKEY_CURRENT_USER is shared by the setting cases, so each one writes its value before it
 * reads.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>

#include "dialogs/LinkTarget.h"
#include "tests/support/fixtures/SavedKey.h"
#include "tests/support/standins/GuardPage.h"

namespace {

struct AddressCase {
    const char* text;
    bool accepted;
};

const AddressCase addressCases[] = {
    {"https://www.example.org/", true},
    {"http://example.org/a?b=c&d=%20e#f", true},
    {"HTTPS://Example.org", true},
    {"", false},
    {"https://", false},
    {"http:///etc", false},
    {"https:example.org", false},
    {"C:\\Windows\\notepad.exe", false},
    {"\\\\server\\share\\run.exe", false},
    {"notepad.exe", false},
    {"file:///C:/Windows/notepad.exe", false},
    {"ftp://example.org/", false},
    {"mailto:someone@example.org", false},
    {"javascript:alert(1)", false},
    {"https://example.org/\" --run=calc.exe", false},  // a quote would end the handler's argument
    {"https://example.org/\"--run=calc.exe", false},
    {"https://example.org/'--run=calc.exe", false},
    {"https://example.org/a b", false},
    {"https://example.org/\ta", false},
    {"https://example.org/\xE9", false},
};

}  // namespace

TEST(LinkTarget, OnlyAnHttpOrHttpsAddressIsAWebAddress)
{
    for (const AddressCase& c : addressCases)
        EXPECT_EQ(c.accepted, IsWebAddress(c.text)) << '"' << c.text << '"';
    EXPECT_TRUE(IsWebAddress(defaultLinkTarget));
    // IsWebAddress takes http too, so the default's https needs its own check.
    EXPECT_EQ(0, strncmp(defaultLinkTarget, "https://", 8));
}

namespace {

struct SettingCase {
    const char* name;
    DWORD type;
    std::string data;  // stored as it is, NULs included
    std::string expected;
};

// Appends the NUL that c_str() guarantees, so that it counts in size() and is stored with the
// text.
std::string Terminated(const std::string& text)
{
    return std::string(text.c_str(), text.size() + 1);
}

// The prefix has 20 characters, so the whole has LINK_TARGET_SIZE - 1 and fills the buffer exactly
// with its NUL. It must stay above settingCases, whose initialisers copy it.
const std::string longest = "https://example.org/" + std::string(LINK_TARGET_SIZE - 1 - 20, 'a');

// An address that is too long gives the default, not a cut-off address. The last two rows hold an
// address that would pass as REG_SZ, so the type alone decides them. The explicit 31 keeps the
// bytes behind the inner NUL: 20 + 1 + 10.
const SettingCase settingCases[] = {
    {"https address", REG_SZ, Terminated("https://example.org/page?x=1"), "https://example.org/page?x=1"},
    {"http address", REG_SZ, Terminated("http://example.org/"), "http://example.org/"},
    {"without NUL", REG_SZ, "https://example.org/a", "https://example.org/a"},
    {"NUL inside", REG_SZ, std::string("https://example.org/\0C:\\run.exe", 31), "https://example.org/"},
    {"longest", REG_SZ, Terminated(longest), longest},
    {"one byte too long", REG_SZ, Terminated(longest + "a"), defaultLinkTarget},
    {"one byte too long without NUL", REG_SZ, longest + "a", defaultLinkTarget},
    {"double quote", REG_SZ, Terminated("https://example.org/\"--run=calc.exe"), defaultLinkTarget},
    {"single quote", REG_SZ, Terminated("https://example.org/'--run=calc.exe"), defaultLinkTarget},
    {"a path", REG_SZ, Terminated("C:\\windows\\system32\\notepad.exe"), defaultLinkTarget},
    {"another scheme", REG_SZ, Terminated("file:///C:/windows/system32/notepad.exe"), defaultLinkTarget},
    {"empty", REG_SZ, Terminated(""), defaultLinkTarget},
    {"expandable string", REG_EXPAND_SZ, Terminated("https://example.org/"), defaultLinkTarget},
    {"binary", REG_BINARY, "https://example.org/", defaultLinkTarget},
};

}  // namespace

TEST(LinkTargetSetting, OnlyAWebAddressStringIsTakenElseTheHomePage)
{
    {
        CSavedKey program(HKEY_CURRENT_USER, "Software\\Trellwick");
        ASSERT_TRUE(program.DeleteKey());
        char target[LINK_TARGET_SIZE];
        EXPECT_STREQ(defaultLinkTarget, ReadLinkTarget(target)) << "no key";
        // Creates the key again without a "Link Target" value.
        ASSERT_TRUE(program.SetString("Other", "https://example.org/"));
        EXPECT_STREQ(defaultLinkTarget, ReadLinkTarget(target)) << "no value";
    }
    CFaultReport::Install();
    const int count = sizeof(settingCases) / sizeof(settingCases[0]);
    for (int index = 0; index < count; ++index) {
        const SettingCase& c = settingCases[index];
        SCOPED_TRACE(c.name);
        CFaultReport::Name("link target setting, case %llu of %d", index, count);
        CSavedKey program(HKEY_CURRENT_USER, "Software\\Trellwick");
        // The registry counts a NUL that follows a string's bytes as one of
        // them; a byte other than NUL after them keeps a value without NUL.
        const std::string stored = c.data + "x";
        // The size is that of c.data, so the 'x' lies just past the counted bytes: "without NUL"
        // stores 21.
        ASSERT_TRUE(program.SetValue("Link Target", c.type, stored.data(), static_cast<DWORD>(c.data.size())));
        // The buffer ends at a guard page, so that reading past it faults, and
        // holds no NUL before the setting is read.
        CGuardedRegion region(LINK_TARGET_SIZE);
        char* target = region.End() - LINK_TARGET_SIZE;
        memset(target, 'x', LINK_TARGET_SIZE);
        EXPECT_EQ(c.expected, ReadLinkTarget(target));
    }
}
