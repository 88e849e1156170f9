#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckListViewCtrl.h"
#include "controls/FixedTreeCtrl.h"
#include "controls/LinkLabel.h"
#include "controls/PictureButton.h"
#include "controls/TreeViewCtrlEx.h"
#include "framework/DialogObject.h"
#include "framework/DrawAnsiText.h"
#include "framework/FmtString.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/fixtures/ScriptTexts.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/FailingAllocator.h"
#include "tests/support/readers/ToolText.h"

using namespace trellwick;

// The kit as another program uses it, in a process whose manifest declares
// the UTF-8 code page: every control is given text of several scripts
// through the "A" calls and gives it back whole, to the program and to a
// screen reader.

namespace {

enum {
    IDD_EVERY_SCRIPT = 500,
    ID_PLAIN_LINK = 10,
    ID_TAGGED_LINK = 11,
    ID_PICTURE_LABEL = 12,
    ID_PICTURE_BUTTON = 13,
    ID_BITMAP_BUTTON = 14,
    ID_CHECK_LIST = 15,
    ID_WRAPPER_TREE = 16,
    ID_FIXED_TREE = 17,
};

template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        DispatchFor(20);
    }
    return true;
}

// Every script of the table in one text, a blank between them.
std::wstring AllScripts()
{
    std::wstring text;
    for (const ScriptText& script : scriptTexts)
        text += (text.empty() ? L"" : L" ") + std::wstring(script.text);
    return text;
}

std::string Utf8(const std::wstring& text)
{
    return ::Utf8(text.c_str());
}

std::wstring WindowTextW(HWND window)
{
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::string WindowTextA(HWND window)
{
    char text[2048] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}


// The extent of the text in the window's DC with the font, measured by the "W" call.
RECT MeasureW(HWND window, HFONT font, const std::wstring& text, LONG width)
{
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT extent = {0, 0, width, 1000};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return extent;
}

// A label's client area as it paints each piece of its text by the "W" call
// over the background its parent gives it, as pixels.
struct Piece {
    std::wstring text;
    HFONT font;
    bool inLinkColour;
    RECT area;
};

CPixels PaintedByW(const CLinkLabel& label, const std::vector<Piece>& pieces)
{
    RECT client;
    GetClientRect(label.hwnd, &client);
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(NULL, screen);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    HBRUSH ground = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(label.hwnd), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(label.hwnd)));
    FillRect(dc, &client, ground);
    SetBkMode(dc, TRANSPARENT);
    const COLORREF wordsColour = GetTextColor(dc);
    HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
    for (const Piece& piece : pieces) {
        SelectObject(dc, piece.font);
        SetTextColor(dc, piece.inLinkColour ? LinkColorOf(label) : wordsColour);
        RECT area = piece.area;
        DrawTextW(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), &area, DT_WORDBREAK);
    }
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
    CPixels pixels = CPixels::OfBitmap(bitmap);
    DeleteObject(bitmap);
    return pixels;
}

// The pointer rests on the point until the window's tooltip shows.
bool TipShowsAt(POINT screen, const CToolTipHelper& tip)
{
    ArriveAt(screen);
    return PumpUntil([&] { return IsWindowVisible(tip.Window()) != FALSE; }, 3000);
}

POINT ScreenCentre(HWND window, const RECT& area)
{
    POINT centre = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    ClientToScreen(window, &centre);
    return centre;
}

class CScriptsDialog : public CDialogObject {
public:
    CScriptsDialog()
        : CDialogObject(IDD_EVERY_SCRIPT), plainLink(0), taggedLink(LINKSTYLE_TAGGED), pictureButton(0),
          bitmapButton(0, NULL)
    {
    }
    ~CScriptsDialog()
    {
        if (hwnd)
            DestroyWindow(hwnd);
    }

    BOOL RouteMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0 || msg != WM_INITDIALOG)
            return FALSE;
        result = FALSE;
        return TRUE;
    }

    CLinkLabel plainLink;
    CLinkLabel taggedLink;
    CPictureButton pictureButton;
    CBitmapButton bitmapButton;
    CCheckListViewCtrl checkList;
    CTreeViewCtrlEx wrapperTree;
    CFixedTreeCtrl fixedTree;
};

}  // namespace

TEST(KitText, TheManifestGivesTheProcessTheUtf8CodePage)
{
    EXPECT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
}

TEST(KitText, FormattedTextKeepsEveryCharacterWhole)
{
    ASSERT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
    const std::wstring all = AllScripts();
    CFmtString text;
    ASSERT_TRUE(text.Printf("%s|%S", Utf8(all).c_str(), all.c_str()));
    EXPECT_EQ(Utf8(all) + "|" + Utf8(all), text.Text()) << "the wide text, the emoji's surrogates together";
    // Three characters of three bytes each, to four bytes: the first alone.
    ASSERT_TRUE(text.Printf("%.4s", Utf8(L"\x65E5\x672C\x8A9E").c_str()));
    EXPECT_EQ(Utf8(L"\x65E5"), text.Text());
}

// Texts around the size kept on the stack, drawn into a DC of the system font
// as the "W" call draws them; ASCII text goes to the "A" call unchanged.
TEST(KitText, DrawAnsiTextDrawsWhatTheWideCallDraws)
{
    ASSERT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
    HDC dc = GetDC(NULL);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const size_t counts[] = {1, 255, 256, 257, 600};
    const wchar_t characters[] = {L'\x03B8', L'\x65E5', L'a'};
    for (wchar_t character : characters) {
        for (size_t count : counts) {
            SCOPED_TRACE(::testing::Message() << count << " of U+" << std::hex << static_cast<int>(character));
            const std::wstring wide(count, character);
            const std::string ansi = Utf8(wide);
            RECT expected = {0, 0, 400, 0};
            RECT drawn = expected;
            const int wideHeight = DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &expected,
                                             DT_CALCRECT | DT_WORDBREAK);
            EXPECT_EQ(wideHeight, DrawAnsiText(dc, ansi.c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK));
            EXPECT_TRUE(EqualRect(&expected, &drawn));
        }
    }
    // Without a block for a long text the "A" call still draws it, in the font's code page.
    const std::string longText = Utf8(std::wstring(600, L'\x03B8'));
    RECT expected = {0, 0, 400, 0};
    RECT drawn = expected;
    const int ansiHeight = DrawTextA(dc, longText.c_str(), -1, &expected, DT_CALCRECT | DT_WORDBREAK);
    {
        CFailingAllocator noMemory;
        EXPECT_EQ(ansiHeight, DrawAnsiText(dc, longText.c_str(), -1, &drawn, DT_CALCRECT | DT_WORDBREAK));
    }
    EXPECT_TRUE(EqualRect(&expected, &drawn));
    SelectObject(dc, previous);
    ReleaseDC(NULL, dc);
}

// Under mirroring WS_EX_RTLREADING means the reversed reading: text reads
// right to left when exactly one of the two styles is set.
TEST(KitText, ReadingOrderIsRightToLeftWhenExactlyOneOfMirroringAndRtlReadingIsSet)
{
    struct Case {
        DWORD exStyle;
        UINT order;
    } cases[] = {
        {0, 0},
        {WS_EX_RTLREADING, DT_RTLREADING},
        {WS_EX_LAYOUTRTL, DT_RTLREADING},
        {WS_EX_LAYOUTRTL | WS_EX_RTLREADING, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "extended style 0x" << std::hex << c.exStyle);
        HWND window = CreateWindowExA(c.exStyle, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        ASSERT_TRUE(window);
        ASSERT_EQ(c.exStyle, static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & c.exStyle);
        EXPECT_EQ(c.order, ReadingOrderOf(window));
        DestroyWindow(window);
    }
}

namespace {

// The dialog with every control given its text through the "A" calls.
class KitTextControls : public ::testing::Test {
protected:
    KitTextControls()
        : all(AllScripts()),
          before(std::wstring(scriptTexts[2].text) + L" " + scriptTexts[0].text + L" "),
          link(std::wstring(scriptTexts[3].text) + L" " + scriptTexts[6].text),
          after(std::wstring(L" ") + scriptTexts[1].text + L" " + scriptTexts[7].text),
          // The tooltip keeps texts of up to 192 UTF-16 units, with their
          // NULs, until its window is made: one of 192 units in all, and one of a unit more.
          kept(std::wstring(189, L'\x65E5') + L"ab"),
          beyondKept(std::wstring(192, L'\x65E5'))
    {
    }

    void SetUp() override
    {
        ASSERT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
        ASSERT_EQ(191u, kept.size());
        ASSERT_EQ(192u, beyondKept.size());
        ASSERT_TRUE(dialog.CreateModeless(NULL, 0));
        window = dialog.hwnd;
        SetWindowPos(window, HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // The labels take their texts from their statics, as from a template.
        SetWindowTextA(GetDlgItem(window, ID_PLAIN_LINK), Utf8(all).c_str());
        SetWindowTextA(GetDlgItem(window, ID_TAGGED_LINK), Utf8(TaggedText()).c_str());
        SetWindowTextA(GetDlgItem(window, ID_PICTURE_LABEL), Utf8(std::wstring(scriptTexts[4].text) + L":").c_str());
        dialog.plainLink.SetLinkTarget(Utf8(beyondKept).c_str());
        dialog.taggedLink.SetLinkTarget(Utf8(kept).c_str());
        ASSERT_TRUE(dialog.plainLink.AttachBySubclass(GetDlgItem(window, ID_PLAIN_LINK)));
        ASSERT_TRUE(dialog.taggedLink.AttachBySubclass(GetDlgItem(window, ID_TAGGED_LINK)));
        ASSERT_TRUE(dialog.pictureButton.AttachBySubclass(GetDlgItem(window, ID_PICTURE_BUTTON)));
        ASSERT_TRUE(dialog.bitmapButton.AttachBySubclass(GetDlgItem(window, ID_BITMAP_BUTTON)));
        ASSERT_TRUE(dialog.bitmapButton.AssignToolTipText(Utf8(all).c_str()));

        ASSERT_TRUE(dialog.checkList.AttachBySubclass(GetDlgItem(window, ID_CHECK_LIST)));
        LVCOLUMNA column = {};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 150;
        const std::string header = Utf8(scriptTexts[5].text);
        column.pszText = const_cast<LPSTR>(header.c_str());
        ASSERT_EQ(0, dialog.checkList.InsertListColumn(0, column));
        ASSERT_TRUE(dialog.wrapperTree.AttachBySubclass(GetDlgItem(window, ID_WRAPPER_TREE)));
        ASSERT_TRUE(dialog.fixedTree.AttachBySubclass(GetDlgItem(window, ID_FIXED_TREE)));
        std::vector<std::string> rows;
        for (const ScriptText& script : scriptTexts)
            rows.push_back(Utf8(script.text));
        const CTreeNodeRef root = dialog.wrapperTree.InsertNode(TVIF_TEXT, const_cast<LPSTR>(rows[0].c_str()), 0, 0,
                                                                0, 0, 0, TVI_ROOT, TVI_LAST);
        ASSERT_TRUE(root.item);
        wrapperItems.push_back(root.item);
        for (size_t i = 0; i < rows.size(); ++i) {
            LPSTR row = const_cast<LPSTR>(rows[i].c_str());
            const int index = static_cast<int>(i);
            ASSERT_EQ(index, dialog.checkList.InsertListItem(LVIF_TEXT, index, row, 0, 0, 0, 0));
            if (i > 0)
                wrapperItems.push_back(root.AddChild(row, -1, TVI_LAST).item);
            fixedItems.push_back(dialog.fixedTree.InsertTreeItem(TVIF_TEXT, row, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST));
        }
        UpdateWindow(window);
        SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window; }, 3000));
    }

    std::wstring TaggedText() const { return before + L"<A>" + link + L"</A>" + after; }

    const std::wstring all;
    const std::wstring before, link, after;  // the tagged label's parts
    const std::wstring kept, beyondKept;     // the labels' targets
    CScriptsDialog dialog;
    HWND window = NULL;
    std::vector<HTREEITEM> wrapperItems, fixedItems;
};

}  // namespace

TEST_F(KitTextControls, TheyKeepAndGiveBackEveryCharacter)
{
    EXPECT_EQ(Utf8(all), dialog.plainLink.LabelText());
    EXPECT_EQ(all, WindowTextW(dialog.plainLink.hwnd));
    EXPECT_EQ(Utf8(all), WindowTextA(dialog.plainLink.hwnd));
    EXPECT_EQ(Utf8(beyondKept), dialog.plainLink.LinkTarget());
    EXPECT_EQ(Utf8(TaggedText()), dialog.taggedLink.LabelText());
    EXPECT_EQ(Utf8(all), dialog.bitmapButton.ToolTipText());

    // The check list's header and rows, and the trees' items.
    wchar_t text[256];
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 256;
    ASSERT_TRUE(SendMessageW(dialog.checkList.hwnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::wstring(scriptTexts[5].text), text);
    for (size_t i = 0; i < fixedItems.size(); ++i) {
        SCOPED_TRACE(scriptTexts[i].name);
        LVITEMW item = {};
        item.pszText = text;
        item.cchTextMax = 256;
        text[0] = 0;
        SendMessageW(dialog.checkList.hwnd, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::wstring(scriptTexts[i].text), text) << "check list row";
        const HTREEITEM items[2] = {wrapperItems[i], fixedItems[i]};
        const HWND trees[2] = {dialog.wrapperTree.hwnd, dialog.fixedTree.hwnd};
        for (int t = 0; t < 2; ++t) {
            TVITEMW treeItem = {};
            treeItem.mask = TVIF_TEXT;
            treeItem.hItem = items[t];
            treeItem.pszText = text;
            treeItem.cchTextMax = 256;
            text[0] = 0;
            SendMessageW(trees[t], TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&treeItem));
            EXPECT_EQ(std::wstring(scriptTexts[i].text), text) << "tree " << t;
        }
    }
}

// The labels measure and paint what the "W" call measures and paints of the
// same words, the link in its font and colour.
TEST_F(KitTextControls, LabelsShowWhatTheWideCallShows)
{
    // The tagged link stands where the words before it end, as wide as its own words.
    RECT client;
    GetClientRect(dialog.taggedLink.hwnd, &client);
    const RECT beforeExtent = MeasureW(dialog.taggedLink.hwnd, NormalFontOf(dialog.taggedLink), before, client.right);
    const RECT linkExtent =
        MeasureW(dialog.taggedLink.hwnd, LinkFontOf(dialog.taggedLink), link, client.right - beforeExtent.right);
    const RECT linkRect = dialog.taggedLink.LinkRect();
    EXPECT_EQ(beforeExtent.right, linkRect.left);
    EXPECT_EQ(linkExtent.right - linkExtent.left, linkRect.right - linkRect.left);

    SetFocus(dialog.checkList.hwnd);  // no focus rectangle on a label
    const std::vector<Piece> plainPieces = {{all, LinkFontOf(dialog.plainLink), true, dialog.plainLink.LinkRect()}};
    EXPECT_TRUE(CPixels::OfPrintClient(dialog.plainLink.hwnd, RGB(1, 2, 3)) ==
                PaintedByW(dialog.plainLink, plainPieces))
        << "the plain label";
    const RECT afterArea = {linkRect.right, linkRect.top, client.right, client.bottom};
    const std::vector<Piece> taggedPieces = {{before, NormalFontOf(dialog.taggedLink), false, client},
                                             {link, LinkFontOf(dialog.taggedLink), true, linkRect},
                                             {after, NormalFontOf(dialog.taggedLink), false, afterArea}};
    EXPECT_TRUE(CPixels::OfPrintClient(dialog.taggedLink.hwnd, RGB(1, 2, 3)) ==
                PaintedByW(dialog.taggedLink, taggedPieces))
        << "the tagged label";
}

TEST_F(KitTextControls, ScreenReaderHearsEveryCharacter)
{
    CComApartment com;
    struct Named {
        HWND window;
        std::wstring name;
    } named[] = {
        {dialog.plainLink.hwnd, all},
        {dialog.taggedLink.hwnd, link},
        {dialog.pictureButton.hwnd, scriptTexts[4].text},  // the label before it, without its colon
        {dialog.bitmapButton.hwnd, all},                     // its tooltip
    };
    for (const Named& control : named) {
        CAccessibleClient reader(control.window);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(Utf8(control.name), reader.Name()) << "control " << GetDlgCtrlID(control.window);
    }
}

// Shown under the pointer: the bitmap button's text, and the labels' targets,
// one kept for the window to come and one given to it at once.
TEST_F(KitTextControls, TooltipsShowTheirWholeText)
{
    ASSERT_TRUE(TipShowsAt(CentreOf(dialog.bitmapButton.hwnd), dialog.bitmapButton.ToolTip()));
    EXPECT_EQ(all, WindowTextW(dialog.bitmapButton.ToolTip().Window())) << "the shown tip";
    EXPECT_EQ(all, ToolTextW(dialog.bitmapButton.ToolTip().Window(), window,
                             reinterpret_cast<UINT_PTR>(dialog.bitmapButton.hwnd)));
    const CLinkLabel* const labels[2] = {&dialog.plainLink, &dialog.taggedLink};
    const std::wstring targets[2] = {beyondKept, kept};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "a target beyond what is kept" : "a target that is kept");
        const CLinkLabel& label = *labels[i];
        EXPECT_EQ(i == 0, label.ToolTip().Window() != NULL) << "made at once for the longer text";
        ASSERT_TRUE(TipShowsAt(ScreenCentre(label.hwnd, label.LinkRect()), label.ToolTip()));
        EXPECT_EQ(targets[i], ToolTextW(label.ToolTip().Window(), label.hwnd, 1));
        EXPECT_EQ(targets[i], WindowTextW(label.ToolTip().Window())) << "the shown tip";
        ArriveAt(CentreOf(GetDlgItem(window, ID_CHECK_LIST)));
    }
}
