/*
 * Opens the built executable as data, without running it, and compares its resources with values
 * written out here. The fixture loads the module once for the whole suite, and its lookup hands
 * out raw pointers into that module, which hold until the suite is torn down. A small cursor class
 * walks those bytes for dialog templates and for the icon group. The English dialogs are compared
 * field by field, while the translated ones are reduced to the parts that translation must not
 * change and compared with the English. Manifests are checked by plain text search, so spacing and
 * the order of attributes count too.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <ctype.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

// The resources are read from the built program itself, as the loader sees them.
class ProgramResources : public ::testing::Test {
protected:
    // The program is expected in the folder of the test executable: the name after the last
    // backslash of the test's own path is replaced, so C:\out\tests.exe gives
    // C:\out\Trellwick.exe.
    static std::string ProgramPath()
    {
        char path[MAX_PATH];
        GetModuleFileNameA(NULL, path, MAX_PATH);
        strcpy(strrchr(path, '\\') + 1, "Trellwick.exe");
        return path;
    }
    // Loaded as a data file, the program runs no code and its imports are not resolved; the handle
    // serves for resource calls only.
    static void SetUpTestSuite() { module = LoadLibraryExA(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE); }
    static void TearDownTestSuite() { FreeLibrary(module); }

    // Returns null, with size left as it was, when the resource is not found. The bytes belong to
    // the module: nobody frees them, and they are gone after TearDownTestSuite.
    static const BYTE* Find(LPCSTR type, LPCSTR name, WORD language, DWORD* size)
    {
        HRSRC found = FindResourceExA(module, type, name, language);
        if (!found)
            return NULL;
        *size = SizeofResource(module, found);
        return static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    }

    // The ids of the string table's texts in the language, in order: block n
    // holds the ids 16 (n - 1) to 16 n - 1, each text counted and then its
    // UTF-16 units.
    static std::vector<int> TextIdsOf(WORD language);

    // Static because the suite's set-up and tear-down run without a fixture object; every test
    // shares the one handle.
    static HMODULE module;
};
HMODULE ProgramResources::module;

// Reads a dialog template in the extended format.
class CTemplateReader {
public:
    // The cursor knows no end of the data and moves on with each read. Calls therefore have to
    // follow the order of the format's fields exactly, since one field left out shifts all that
    // come after it.
    explicit CTemplateReader(const BYTE* data) : at(data) {}
    WORD Word() { WORD value = *reinterpret_cast<const WORD*>(at); at += 2; return value; }
    DWORD Dword() { DWORD value = *reinterpret_cast<const DWORD*>(at); at += 4; return value; }
    // Positions are signed: the stored word 0xFFFF reads as -1.
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return *at++; }
    std::string Text()
    {
        // Each UTF-16 unit is cut to its low byte, which keeps ASCII whole but no other script.
        // ShapeOf calls this on translated texts only to step over them and drops the result.
        std::string text;
        for (WORD c; (c = Word()) != 0;)
            text += static_cast<char>(c);
        return text;
    }
    // A name or an ordinal, written as "#n" for ordinals.
    std::string NameOrOrdinal()
    {
        // Looks at the first word without moving, because in a plain name it is already the first
        // character and Text has to read it again. The words 0xFFFF, 0x0080 give "#128" and move
        // the cursor four bytes.
        WORD first = *reinterpret_cast<const WORD*>(at);
        if (first == 0) { at += 2; return ""; }
        if (first == 0xFFFF) { at += 2; return "#" + std::to_string(Word()); }
        return Text();
    }
    // Counts from the start of the template, not from address zero: at offset 54 the cursor moves
    // two bytes, to 56, and at 56 it stays.
    void AlignDword(const BYTE* base) { while ((at - base) % 4) ++at; }
    const BYTE* at;
};

// One expected control, its class and text written the way NameOrOrdinal returns them: predefined
// classes are ordinals, such as "#128" for a button, "#129" for an edit and "#130" for a static.
struct ControlRow {
    const char* className;
    int id;
    const char* text;
    short x, y, cx, cy;
    DWORD style;
};

struct TemplateHeader {
    DWORD style;
    short cx, cy;
    const char* caption;
};

// Checks an extended dialog template field by field: the header with the
// 8 point "MS Shell Dlg" font, then every control in order.
void ExpectTemplate(const BYTE* data, const TemplateHeader& header, const ControlRow* rows, size_t rowCount)
{
    CTemplateReader reader(data);
    // Version 1 followed by 0xFFFF is what marks a template as extended; the older format has
    // other fields from here on.
    EXPECT_EQ(1, reader.Word());
    EXPECT_EQ(0xFFFF, reader.Word());
    EXPECT_EQ(0u, reader.Dword());  // help id
    EXPECT_EQ(0u, reader.Dword());  // extended style
    EXPECT_EQ(header.style, reader.Dword());
    // Not compared with rowCount, since the template may hold more controls than the rows name; it
    // only bounds the reading below.
    const WORD count = reader.Word();
    EXPECT_EQ(0, reader.Short());
    EXPECT_EQ(0, reader.Short());
    EXPECT_EQ(header.cx, reader.Short());
    EXPECT_EQ(header.cy, reader.Short());
    EXPECT_EQ("", reader.NameOrOrdinal());  // menu
    EXPECT_EQ("", reader.NameOrOrdinal());  // class
    EXPECT_EQ(header.caption, reader.Text());
    // The font fields, from here to the face name, are in a template only when its style has
    // DS_SETFONT (0x40). Both styles expected in this suite end in 48 and so include it.
    EXPECT_EQ(8, reader.Word());
    EXPECT_EQ(0, reader.Word());  // weight
    EXPECT_EQ(0, reader.Byte());  // italic
    EXPECT_EQ(1, reader.Byte());  // character set
    EXPECT_EQ("MS Shell Dlg", reader.Text());

    // Every control of the template, read whole; the rows expected are found
    // among them in their order, so that a control added between them
    // breaks no row.
    struct Read {
        DWORD helpId, exStyle, style;
        short x, y, cx, cy;
        int id;
        std::string className, text;
    };
    std::vector<Read> controls;
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, while the texts before it can end on any even
        // offset.
        reader.AlignDword(data);
        Read control;
        control.helpId = reader.Dword();
        control.exStyle = reader.Dword();
        control.style = reader.Dword();
        control.x = reader.Short();
        control.y = reader.Short();
        control.cx = reader.Short();
        control.cy = reader.Short();
        // An id stored as 0xFFFFFFFF becomes -1, as the rows write it.
        control.id = static_cast<int>(reader.Dword());
        control.className = reader.NameOrOrdinal();
        control.text = reader.NameOrOrdinal();
        // Word passes the count itself, then that many bytes are skipped: a count of 6 moves the
        // cursor 8 bytes in all, a count of 0 just the 2 of the count.
        reader.at += reader.Word();  // creation data
        controls.push_back(control);
    }
    // The search only moves forward. With rows A and C against controls A, B and C, A matches at
    // 0, B is passed over and C matches at 2; rows C and A would fail, as nothing is left after C.
    size_t next = 0;
    for (size_t i = 0; i < rowCount; ++i) {
        const ControlRow& row = rows[i];
        SCOPED_TRACE(row.text);
        // Id and text are compared together, because several statics share the id -1 and two trees
        // share the text "Tree1".
        while (next < controls.size() && (controls[next].id != row.id || controls[next].text != row.text))
            ++next;
        // Leaves this function only, so the test that called it carries on after the failure.
        ASSERT_LT(next, controls.size()) << "not in the template, or out of its order";
        const Read& control = controls[next++];
        EXPECT_EQ(0u, control.helpId);
        EXPECT_EQ(0u, control.exStyle);
        EXPECT_EQ(row.style, control.style);
        EXPECT_EQ(row.x, control.x);
        EXPECT_EQ(row.y, control.y);
        EXPECT_EQ(row.cx, control.cx);
        EXPECT_EQ(row.cy, control.cy);
        // Class names are case-insensitive; the cross resource compiler stores them in capitals.
        EXPECT_EQ(0, lstrcmpiA(row.className, control.className.c_str())) << row.className;
    }
}

}  // namespace

TEST_F(ProgramResources, MainTemplateHoldsCaptionStyleFontAndAllControls)
{
    DWORD size = 0;
    const BYTE* data = Find(RT_DIALOG, MAKEINTRESOURCEA(IDD_DEMO), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    // The order is part of the check: it is the tab order, and the mnemonic of a static goes to
    // the control after it. The season label, for one, has to stand directly before the edit 1005.
    const ControlRow rows[] = {
        {"#130", -1, "&Tree: Nodes not allowed to collapse", 7, 7, 128, 8, 0x50020000},
        {"SysTreeView32", 1000, "Tree1", 7, 24, 121, 79, 0x50830037},
        {"#130", 1003, "Visit Quillmere", 143, 87, 50, 16, 0x50030000},
        {"#130", -1, "Owner-draw button:", 7, 108, 75, 8, 0x50020000},
        {"#128", 1001, "", 7, 121, 59, 53, 0x5003000B},
        {"#130", -1, "CBitmapButton:", 91, 108, 83, 8, 0x50020000},
        {"#128", 1002, "", 91, 121, 59, 53, 0x5003000B},
        {"#130", -1, "&CCheckListViewCtrl:", 7, 178, 86, 8, 0x50020000},
        {"SysListView32", 1004, "List1", 7, 190, 106, 50, 0x50838001},
        {"#130", 1007, "&Which season is your favorite?", 122, 190, 71, 16, 0x50020000},
        {"#129", 1005, "", 121, 211, 40, 14, 0x50832000},
        {"#130", -1, "CT&reeViewCtrlEx:", 7, 245, 86, 8, 0x50020000},
        {"SysTreeView32", 1006, "Tree1", 7, 259, 121, 53, 0x50830037},
        {"#128", 1, "OK", 143, 7, 50, 14, 0x50030001},
        {"#128", 2, "Cancel", 143, 24, 50, 14, 0x50010000},
        {"#128", 3, "&More Links", 143, 41, 50, 14, 0x50010000},
    };
    ExpectTemplate(data, TemplateHeader{0x06CE0048, 200, 319, "Trellwick"}, rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(ProgramResources, LinksTemplateHoldsCaptionStyleFontAndAllControls)
{
    DWORD size = 0;
    const BYTE* data = Find(RT_DIALOG, MAKEINTRESOURCEA(IDD_LINKS), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    // The text "#128" in the second row is not a caption but an ordinal, as NameOrOrdinal writes
    // it. The link tags are stored in the texts as they stand.
    const ControlRow rows[] = {
        {"#128", 1, "OK", 198, 7, 50, 14, 0x50010001},
        {"#130", -1, "#128", 37, 7, 20, 20, 0x50000003},
        {"#130", -1, "Trellwick~!", 7, 33, 78, 8, 0x50020001},
        {"#130", 1011,
         "More hyperlinks demonstrating the \"use tags\" styles. Resize the window smaller to see some drawing glitches.",
         7, 54, 241, 24, 0x50020000},
        {"#130", 1008, "Click this link to visit <a>Quillmere</a> site (showing bold+underline hover bug)", 7, 88, 241,
         16, 0x50030000},
        {"#130", 1009, "Click this link to visit <a>Quillmere</a> web site (using links style)", 7, 108, 241, 16,
         0x50030000},
        {"#130", 1010, "Click this link to visit <a>Quillmere</a> web site (using bold links style)", 7, 128, 241, 16,
         0x50030000},
    };
    ExpectTemplate(data, TemplateHeader{0x86CC0048, 255, 151, "About"}, rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_F(ProgramResources, ManifestAsksForCommonControlsSix)
{
    DWORD size = 0;
    // Type 24 is RT_MANIFEST, and 1 is the name under which Windows looks for the manifest of an
    // executable.
    const BYTE* data = Find(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    // Built with the length, because a resource's bytes need not end in a null.
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    EXPECT_NE(std::string::npos, manifest.find("standalone=\"yes\""));
    EXPECT_NE(std::string::npos, manifest.find("name=\"Trellwick\""));
    EXPECT_NE(std::string::npos, manifest.find("<description>Trellwick Application</description>"));
    // Name and version are sought as one string, so that the version found belongs to this name.
    // Without this dependency the process would get version 5 of the common controls.
    EXPECT_NE(std::string::npos, manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    EXPECT_NE(std::string::npos, manifest.find("publicKeyToken=\"6595b64144ccf1df\""));
}

// Per-monitor version 2 where the system knows it, per-monitor before that,
// and the older form for systems before Windows 10.
TEST_F(ProgramResources, ManifestDeclaresPerMonitorDpiAwareness)
{
    DWORD size = 0;
    const BYTE* data = Find(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    EXPECT_NE(std::string::npos, manifest.find("<application xmlns=\"urn:schemas-microsoft-com:asm.v3\">"));
    // The namespace is part of the string sought, since Windows recognises a setting by its
    // namespace as well as its name.
    EXPECT_NE(std::string::npos,
              manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2, PerMonitor</dpiAwareness>"));
    EXPECT_NE(std::string::npos,
              manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                            "true/pm</dpiAware>"));
}

TEST_F(ProgramResources, MachineTypeAndManifestFitTheProcessorOfTheBuild)
{
#ifdef _WIN64
    // _WIN64 tells of the test's own build, so the test and the program have to be built for the
    // same processor.
    const WORD expectedMachine = IMAGE_FILE_MACHINE_AMD64;  // 0x8664
    const std::string architecture = "processorArchitecture=\"amd64\"";
#else
    const WORD expectedMachine = IMAGE_FILE_MACHINE_I386;  // 0x014C
    const std::string architecture = "processorArchitecture=\"x86\"";
#endif
    // Read from the file, because the handle of a module loaded as a data file is no plain pointer
    // to its headers.
    HANDLE file = CreateFileA(ProgramPath().c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::vector<BYTE> headers(4096);
    DWORD read = 0;
    ReadFile(file, headers.data(), static_cast<DWORD>(headers.size()), &read, NULL);
    CloseHandle(file);
    // Also catches a failed read, which leaves the count at 0; a program file shorter than 4096
    // bytes would fail here too.
    ASSERT_EQ(headers.size(), read);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(headers.data());
    ASSERT_EQ(IMAGE_DOS_SIGNATURE, dos->e_magic);
    // Keeps the reads below inside the buffer. The signature and the file header take 4 + 20
    // bytes, so an e_lfanew of 128 needs 152 of the 4096, and 4071 is the largest that passes.
    ASSERT_LT(static_cast<size_t>(dos->e_lfanew) + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER), headers.size());
    EXPECT_EQ(static_cast<DWORD>(IMAGE_NT_SIGNATURE), *reinterpret_cast<const DWORD*>(&headers[dos->e_lfanew]));
    const IMAGE_FILE_HEADER* pe = reinterpret_cast<const IMAGE_FILE_HEADER*>(&headers[dos->e_lfanew + sizeof(DWORD)]);
    EXPECT_EQ(expectedMachine, pe->Machine);

    DWORD size = 0;
    const BYTE* data = Find(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    // The program's own identity and its common-controls dependency both name it.
    size_t first = manifest.find(architecture);
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, manifest.find(architecture, first + 1));
    // Looks on behind the second occurrence, so a further element with any processor, even a
    // different one, fails. If there is no second one, npos + 1 wraps to 0, the search starts over
    // at the beginning and this check fails as well.
    EXPECT_EQ(std::string::npos, manifest.find("processorArchitecture=", manifest.find(architecture, first + 1) + 1));
}

// A frame for 100% (32 and 16 pixels) and for each larger scale (125% to
// 200%), every one a PNG.
TEST_F(ProgramResources, IconGroupHoldsAFrameForEachScale)
{
    DWORD size = 0;
    const BYTE* data = Find(RT_GROUP_ICON, MAKEINTRESOURCEA(IDI_TRELLWICK), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    // An icon group is a packed run of little-endian fields just like a template, so the same
    // reader serves; its entries of 14 bytes need no alignment.
    CTemplateReader reader(data);
    reader.Word();
    EXPECT_EQ(1, reader.Word());  // icons
    // In the order in which the group stores them. The pairs are 16 and 32 for 100%, 20 and 40 for
    // 125%, 24 and 48 for 150%; 200% needs 32, already there, and 64.
    const int sizes[] = {32, 16, 20, 24, 40, 48, 64};
    ASSERT_EQ(sizeof(sizes) / sizeof(sizes[0]), reader.Word());
    for (int expected : sizes) {
        EXPECT_EQ(expected, reader.Byte());
        EXPECT_EQ(expected, reader.Byte());
        EXPECT_EQ(0, reader.Byte());  // colours: a PNG says them itself
        // The reserved byte has to be read even though it is not checked, or the fields after it
        // would shift; the same goes for the image's byte count below.
        reader.Byte();
        EXPECT_EQ(1, reader.Word());   // planes
        EXPECT_EQ(32, reader.Word());  // bits per pixel
        reader.Dword();
        // The group holds only the id of each picture; the picture is an RT_ICON resource of its
        // own.
        const WORD iconId = reader.Word();
        // FindResource takes the name before the type, the other way round from FindResourceEx in
        // Find.
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(iconId), RT_ICON);
        ASSERT_TRUE(image) << expected;
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
        ASSERT_TRUE(bytes);
        // The hex escape ends before the P, which is no hex digit, so these are the four bytes
        // 0x89, P, N, G.
        EXPECT_EQ(0, memcmp(bytes, "\x89PNG", 4)) << expected;
    }
}

TEST_F(ProgramResources, ButtonPicturesArePalettedBitmapsOfTheirSizes)
{
    const struct {
        int id;
        LONG width, height;
    } bitmaps[] = {{IDB_PICTURE, 80, 80}, {IDB_BITMAP_BUTTON, 324, 81}};
    for (const auto& bitmap : bitmaps) {
        SCOPED_TRACE(bitmap.id);
        DWORD size = 0;
        const BYTE* data = Find(RT_BITMAP, MAKEINTRESOURCEA(bitmap.id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
        ASSERT_TRUE(data);
        ASSERT_GE(size, sizeof(BITMAPINFOHEADER));
        // A bitmap resource has no BITMAPFILEHEADER; it begins with the info header, then come the
        // palette and the pixels.
        const BITMAPINFOHEADER* info = reinterpret_cast<const BITMAPINFOHEADER*>(data);
        EXPECT_EQ(bitmap.width, info->biWidth);
        EXPECT_EQ(bitmap.height, info->biHeight);
        EXPECT_EQ(8, info->biBitCount);
        EXPECT_EQ(static_cast<DWORD>(BI_RGB), info->biCompression);
        // Zero in biClrUsed stands for the full palette of the bit depth, 256 colours at 8 bits.
        const DWORD colours = info->biClrUsed ? info->biClrUsed : 256;
        EXPECT_GT(colours, 16u);  // a photograph's palette, not a few flat colours
        // Rows are padded to a multiple of 4 bytes at one byte per pixel. The widths 80 and 324
        // are multiples already; 81 would become 84.
        const DWORD stride = (bitmap.width + 3) & ~3;
        // With a full palette, the 80 by 80 picture and a 40-byte header make 40 + 256 * 4 + 80 *
        // 80 = 7464 bytes.
        EXPECT_EQ(info->biSize + colours * sizeof(RGBQUAD) + stride * bitmap.height, size);
    }
}

TEST_F(ProgramResources, VersionNamesTheProduct)
{
    DWORD size = 0;
    const BYTE* data = Find(RT_VERSION, MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    void* value = NULL;
    UINT length = 0;
    // The pointers that VerQueryValueA returns lie inside this block, so it has to live until the
    // last of them has been read.
    std::vector<BYTE> copy(data, data + size);
    // The key 040904B0 is the language 0409, US English, and the code page 04B0, which is 1200,
    // Unicode.
    ASSERT_TRUE(VerQueryValueA(copy.data(), "\\StringFileInfo\\040904B0\\ProductName", &value, &length));
    EXPECT_STREQ("Trellwick", static_cast<const char*>(value));

    // The project version that CMake was given, as four numbers; missing ones are 0.
    WORD expected[4] = {};
    // Reading stops at the first number missing, and the rest keep their zeros: "1.4" gives 2
    // parts and the numbers 1, 4, 0, 0.
    int parts = sscanf(TRELLWICK_PROJECT_VERSION, "%hu.%hu.%hu.%hu", &expected[0], &expected[1], &expected[2], &expected[3]);
    ASSERT_GE(parts, 1) << TRELLWICK_PROJECT_VERSION;
    // Four numbers of up to five digits, three points and the null need 24 characters at most.
    char expectedText[32];
    sprintf(expectedText, "%u.%u.%u.%u", expected[0], expected[1], expected[2], expected[3]);

    ASSERT_TRUE(VerQueryValueA(copy.data(), "\\", &value, &length));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
    // MAKELONG takes the low word first, so the major number goes last: 1.4 becomes 0x00010004.
    const DWORD high = MAKELONG(expected[1], expected[0]);
    const DWORD low = MAKELONG(expected[3], expected[2]);
    EXPECT_EQ(high, fixed->dwFileVersionMS);
    EXPECT_EQ(low, fixed->dwFileVersionLS);
    EXPECT_EQ(high, fixed->dwProductVersionMS);
    EXPECT_EQ(low, fixed->dwProductVersionLS);
    for (const char* name : {"FileVersion", "ProductVersion"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
        ASSERT_TRUE(VerQueryValueA(copy.data(), path.c_str(), &value, &length));
        EXPECT_STREQ(expectedText, static_cast<const char*>(value));
    }
}

TEST_F(ProgramResources, ManifestDeclaresUtf8AsTheProcessCodePage)
{
    DWORD size = 0;
    const BYTE* data = Find(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), &size);
    ASSERT_TRUE(data);
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    // On systems that know this setting, the program's ANSI functions take and return UTF-8 text.
    EXPECT_NE(std::string::npos,
              manifest.find("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
                            "UTF-8</activeCodePage>"));
}

namespace {

// The fixed part of a template and of each control, texts and positions left out.
struct TemplateShape {
    DWORD exStyle, style;
    // Strings, not structs, so that a mismatch prints readable lists; the extended style of each
    // control is in them too.
    std::vector<std::string> controls;  // class, id and style of each
};

// Collects the numbers of the string blocks in the vector behind the last argument, passing over
// names that are texts. It has to return TRUE, as FALSE would end the enumeration.
BOOL CALLBACK AddBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR blocks)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<WORD>*>(blocks)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// Walks the same layout as ExpectTemplate, but checks nothing and only steps over what a
// translation may change. The sizes skipped have to match the format, or every later field is
// misread.
TemplateShape ShapeOf(const BYTE* data)
{
    TemplateShape shape;
    CTemplateReader reader(data);
    reader.at += 8;  // version, signature, help id
    shape.exStyle = reader.Dword();
    shape.style = reader.Dword();
    const WORD count = reader.Word();
    reader.at += 8;  // position and size
    reader.NameOrOrdinal();
    reader.NameOrOrdinal();
    reader.Text();
    // Two words and two bytes; the font name follows them.
    reader.at += 6;  // point size, weight, italic, character set
    reader.Text();
    for (WORD i = 0; i < count; ++i) {
        reader.AlignDword(data);
        reader.at += 4;
        const DWORD exStyle = reader.Dword(), style = reader.Dword();
        // Position and size may differ between languages and are left out of the comparison.
        reader.at += 8;
        const int id = static_cast<int>(reader.Dword());
        std::string className = reader.NameOrOrdinal();
        // Resource compilers may store class names in different case, and the lists are compared
        // exactly. The cast is needed because toupper does not accept negative values.
        for (char& c : className)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        reader.NameOrOrdinal();
        reader.at += reader.Word();
        shape.controls.push_back(className + " " + std::to_string(id) + " " + std::to_string(style) + " " +
                                 std::to_string(exStyle));
    }
    return shape;
}

}  // namespace

std::vector<int> ProgramResources::TextIdsOf(WORD language)
{
    std::vector<WORD> blocks;
    // Lists the blocks of all languages together, so a block found here can be lacking in the
    // language asked for.
    EnumResourceNamesA(module, RT_STRING, AddBlock, reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<int> ids;
    for (WORD block : blocks) {
        DWORD size = 0;
        const WORD* at = reinterpret_cast<const WORD*>(Find(RT_STRING, MAKEINTRESOURCEA(block), language, &size));
        // A block has 16 entries, those without a text having length 0. A block that this language
        // lacks gives a null pointer and adds no ids.
        for (int i = 0; at && i < 16; ++i) {
            // The third entry (i = 2) of block 7 has the id 6 * 16 + 2 = 98.
            if (*at > 0)
                ids.push_back((block - 1) * 16 + i);
            // Steps over the length word and the units: 6 words for a text of 5 units, 1 for an
            // empty entry.
            at += 1 + *at;
        }
    }
    // Lets two languages be compared whatever order the blocks were listed in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each language has both dialogs with the English ones' controls, in their
// order and with their styles, and every text of the string table; the
// Hebrew dialogs are mirrored.
TEST_F(ProgramResources, HebrewAndJapaneseHoldTheEnglishDialogsAndTexts)
{
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const struct {
        const char* name;
        WORD language;
        DWORD exStyle;
    } languages[] = {{"Hebrew", MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT), WS_EX_LAYOUTRTL},
                     {"Japanese", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), 0}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        for (int dialog : {IDD_DEMO, IDD_LINKS}) {
            DWORD size = 0;
            const BYTE* base = Find(RT_DIALOG, MAKEINTRESOURCEA(dialog), english, &size);
            const BYTE* translated = Find(RT_DIALOG, MAKEINTRESOURCEA(dialog), language.language, &size);
            ASSERT_TRUE(base && translated) << dialog;
            const TemplateShape expected = ShapeOf(base), shape = ShapeOf(translated);
            // Mirroring is the one difference allowed: the language's bit is added to the English
            // style, and for Japanese nothing is added.
            EXPECT_EQ(expected.exStyle | language.exStyle, shape.exStyle) << dialog;
            EXPECT_EQ(expected.style, shape.style) << dialog;
            EXPECT_EQ(expected.controls, shape.controls) << dialog;
        }
        // The string table's texts, read from its blocks: each English one in
        // this language too, and no other.
        EXPECT_EQ(TextIdsOf(english), TextIdsOf(language.language));
    }
    // Two empty lists would pass the comparison above, so the English one is checked against the
    // ids themselves. The loop needs a text for every number in the range, so the ids have to run
    // without gaps.
    const std::vector<int> texts = TextIdsOf(english);
    for (int id = IDS_RANGE_WARNING; id <= IDS_HOVER_LINK_TIP; ++id)
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), id)) << "no English text " << id;
}
