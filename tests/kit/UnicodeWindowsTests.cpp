#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckListViewCtrl.h"
#include "controls/EnhancedButton.h"
#include "controls/FixedTreeCtrl.h"
#include "controls/LinkLabel.h"
#include "controls/PictureButton.h"
#include "controls/ToolTipHelper.h"
#include "controls/TreeViewCtrlEx.h"
#include "framework/ControlWindow.h"
#include "framework/Dpi.h"
#include "framework/Handles.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/ToolText.h"

using namespace trellwick;

// The kit's controls in a process without the UTF-8 code page, over the
// platform's Unicode windows: what a user types reaches the window whole,
// and what the window holds is shown and spoken whole.

namespace {

// A surrogate pair (U+20BB7, as an input method gives it) and a Hebrew letter.
const WPARAM typedUnits[] = {0xD842, 0xDFB7, 0x05D0};

std::vector<WPARAM> charsSeen;
WNDPROC belowRecorder;

LRESULT CALLBACK RecordingClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR)
        charsSeen.push_back(wParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Put below a kit control on a platform control: records what the kit passes on.
LRESULT CALLBACK RecordingSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR)
        charsSeen.push_back(wParam);
    return CallWindowProcW(belowRecorder, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK PassOnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
WNDPROC abovePassedTo;
LRESULT CALLBACK PassOnProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(abovePassedTo, hwnd, msg, wParam, lParam);
}

HWND MakeRecordingWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordingClassProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"TrellwickUnicodeRecorder";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"\x05E9\x05DC\x05D5\x05DD", WS_POPUP, 0, 0, 60, 20, NULL,
                           NULL, windowClass.hInstance, NULL);
}

// A platform control of the class given, its procedure recorded from below.
HWND MakeRecordedControl(const wchar_t* className)
{
    HWND window = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 100, 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
    if (window)
        belowRecorder = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingSubclassProc)));
    return window;
}

class CPassingControl : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

std::vector<WPARAM> TypeUnits(HWND window)
{
    charsSeen.clear();
    for (WPARAM unit : typedUnits)
        SendMessageW(window, WM_CHAR, unit, 1);
    return charsSeen;
}

const std::vector<WPARAM> expectedUnits(typedUnits, typedUnits + 3);

struct UnicodeCase {
    const char* name;
    HWND (*make)();
    CControlWindow* (*control)();
};

HWND MakeTree() { return MakeRecordedControl(WC_TREEVIEWW); }
HWND MakeList() { return MakeRecordedControl(WC_LISTVIEWW); }
HWND MakeButton() { return MakeRecordedControl(WC_BUTTONW); }

const UnicodeCase unicodeCases[] = {
    {"a control of the framework on a RegisterClassW window", MakeRecordingWindow, [] { return static_cast<CControlWindow*>(new CPassingControl); }},
    {"the picture button on a button", MakeButton, [] { return static_cast<CControlWindow*>(new CPictureButton(0)); }},
    {"the fixed tree on a tree view", MakeTree, [] { return static_cast<CControlWindow*>(new CFixedTreeCtrl); }},
    {"the wrapper tree on a tree view", MakeTree, [] { return static_cast<CControlWindow*>(new CTreeViewCtrlEx); }},
    {"the check list on a list view", MakeList, [] { return static_cast<CControlWindow*>(new CCheckListViewCtrl); }},
};

}  // namespace

TEST(UnicodeWindows, CharactersReachAUnicodeWindowWholeThroughEveryKitControl)
{
    for (const UnicodeCase& unicodeCase : unicodeCases) {
        SCOPED_TRACE(unicodeCase.name);
        HWND window = unicodeCase.make();
        ASSERT_TRUE(window);
        ASSERT_TRUE(IsWindowUnicode(window));
        std::unique_ptr<CControlWindow> control(unicodeCase.control());
        ASSERT_TRUE(control->AttachBySubclass(window));
        EXPECT_TRUE(IsWindowUnicode(window)) << "attaching made the window ANSI";
        EXPECT_EQ(expectedUnits, TypeUnits(window));
        control->Detach();
        EXPECT_TRUE(IsWindowUnicode(window)) << "detaching made the window ANSI";
        EXPECT_EQ(expectedUnits, TypeUnits(window));
        DestroyWindow(window);
    }
}

TEST(UnicodeWindows, TheSlotLeftToAWindowPassesCharactersOnWhole)
{
    HWND window = MakeRecordingWindow();
    ASSERT_TRUE(window);
    std::unique_ptr<CPassingControl> control(new CPassingControl);
    ASSERT_TRUE(control->AttachBySubclass(window));
    // Another procedure above the kit's: detaching leaves its stub to the window.
    abovePassedTo = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassOnProc)));
    control.reset();
    EXPECT_TRUE(IsWindowUnicode(window));
    EXPECT_EQ(expectedUnits, TypeUnits(window));
    DestroyWindow(window);
}

LRESULT CALLBACK AnsiClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(UnicodeWindows, AnAnsiWindowStaysAnsi)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = AnsiClassProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "TrellwickAnsiProbe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                  windowClass.hInstance, NULL);
    ASSERT_TRUE(window);
    ASSERT_FALSE(IsWindowUnicode(window));
    CPassingControl control;
    ASSERT_TRUE(control.AttachBySubclass(window));
    EXPECT_FALSE(IsWindowUnicode(window));
    EXPECT_EQ(AnsiClassProc, control.prevProc);
    control.Detach();
    EXPECT_FALSE(IsWindowUnicode(window));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(AnsiClassProc), GetWindowLongPtrA(window, GWLP_WNDPROC));
    DestroyWindow(window);
}

namespace {

// Hebrew and Japanese, none of it in the code page 1252.
const wchar_t plainText[] = L"\x05E9\x05DC\x05D5\x05DD \x65E5\x672C\x8A9E";
const wchar_t taggedBefore[] = L"\x65E5\x672C ";
const wchar_t taggedLink[] = L"\x05D0\x05D1\x05D2";
const wchar_t taggedAfter[] = L" \x7D42";
const wchar_t labelText[] = L"\x540D\x524D:";
const wchar_t captionText[] = L"\x3072\x3089\x304C\x306A \x05D0";

// A label whose drawing parts the test reads.
class CReadLabel : public CLinkLabel {
public:
    explicit CReadLabel(DWORD style) : CLinkLabel(style) {}
    using CLinkLabel::LinkColor;
    using CLinkLabel::LinkFont;
};

// A button of the layer that draws its caption alone, on a plain face.
class CCaptionButton : public CEnhancedButton {
public:
    CCaptionButton() : CEnhancedButton(0) {}

private:
    void PaintControl(HDC dc) override
    {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const RECT none = {0, 0, 0, 0};
        PaintCaption(dc, none);
    }
};

std::wstring WindowTextW(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

LRESULT CALLBACK ParentProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Made as a program of the "W" calls makes its windows: a parent and its
// statics and buttons by CreateWindowExW, with the texts in UTF-16.
class UnicodeTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(static_cast<UINT>(CP_UTF8), GetACP()) << "the program runs without the UTF-8 code page";
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ParentProcW;
        windowClass.hInstance = GetModuleHandleW(NULL);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"TrellwickUnicodeParent";
        RegisterClassW(&windowClass);
        parent = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 40, 40, 400,
                                 200, NULL, NULL, windowClass.hInstance, NULL);
        ASSERT_TRUE(parent);
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        plain = Child(L"Static", plainText, SS_LEFT, 10, 10, 300, 20);
        tagged = Child(L"Static", (std::wstring(taggedBefore) + L"<A>" + taggedLink + L"</A>" + taggedAfter).c_str(),
                       SS_LEFT, 10, 40, 300, 20);
        label = Child(L"Static", labelText, SS_LEFT, 10, 70, 100, 20);
        picture = Child(L"Button", L"", BS_OWNERDRAW, 120, 70, 40, 24);
        caption = Child(L"Button", captionText, BS_PUSHBUTTON, 10, 110, 200, 24);
        ASSERT_TRUE(plainLink.AttachBySubclass(plain));
        ASSERT_TRUE(taggedLinkLabel.AttachBySubclass(tagged));
        ASSERT_TRUE(pictureButton.AttachBySubclass(picture));
        ASSERT_TRUE(captionButton.AttachBySubclass(caption));
        SetFocus(NULL);
        DispatchFor(50);
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND Child(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width, int height)
    {
        HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                     NULL, GetModuleHandleW(NULL), NULL);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return child;
    }

    HWND parent = NULL;
    HFONT font = NULL;
    HWND plain = NULL, tagged = NULL, label = NULL, picture = NULL, caption = NULL;
    CReadLabel plainLink{0};
    CLinkLabel taggedLinkLabel{LINKSTYLE_TAGGED};
    CPictureButton pictureButton{0};
    CCaptionButton captionButton;
};

// What the "W" call draws of text in font and colour, at area, over white or the parent's ground.
CPixels DrawnByW(HWND window, HBRUSH ground, HFONT font, COLORREF colour, const std::wstring& text, RECT area,
                 UINT format)
{
    RECT client;
    GetClientRect(window, &client);
    return CPixels::OfDrawing(client.right, client.bottom, [&](HDC dc) {
        FillRect(dc, &client, ground);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        HGDIOBJ previous = SelectObject(dc, font);
        DrawTextW(dc, text.c_str(), -1, &area, format);
        SelectObject(dc, previous);
    });
}

}  // namespace

TEST_F(UnicodeTexts, TheWindowsKeepTheirTextsWhenTheControlsAreAttached)
{
    EXPECT_EQ(plainText, WindowTextW(plain));
    EXPECT_EQ(std::wstring(taggedBefore) + L"<A>" + taggedLink + L"</A>" + taggedAfter, WindowTextW(tagged));
    EXPECT_EQ(labelText, WindowTextW(label));
    EXPECT_EQ(captionText, WindowTextW(caption));
    EXPECT_EQ(plainText, std::wstring(plainLink.ShownText()));
}

TEST_F(UnicodeTexts, ScreenReadersHearTheWholeTexts)
{
    CComApartment com;
    const struct {
        HWND window;
        std::wstring name;
    } named[] = {
        {plain, plainText},
        {tagged, taggedLink},
        {picture, L"\x540D\x524D"},  // the label before it, without its colon
        {caption, captionText},
    };
    for (const auto& control : named) {
        CAccessibleClient reader(control.window);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(control.name, reader.NameW()) << "control " << (&control - named);
    }
}

TEST_F(UnicodeTexts, TheControlsDrawWhatTheWideCallDraws)
{
    // The plain label: its whole text in the link's font and colour.
    HBRUSH ground = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(GetDC(plain)), reinterpret_cast<LPARAM>(plain)));
    EXPECT_TRUE(CPixels::OfPrintClient(plain, RGB(1, 2, 3)) ==
                DrawnByW(plain, ground, plainLink.LinkFont(), plainLink.LinkColor(), plainText, plainLink.LinkRect(),
                         DT_WORDBREAK))
        << "the label";
    // The layer's caption: the button's font, beside the picture's place.
    RECT line;
    GetClientRect(caption, &line);
    line.left = ScaleToDpi(6, WindowDpi(caption));
    EXPECT_TRUE(CPixels::OfPrintClient(caption, RGB(1, 2, 3)) ==
                DrawnByW(caption, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), font,
                         GetSysColor(COLOR_BTNTEXT), captionText, line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX))
        << "the caption";
}

namespace {

// Meiryo's name in Japanese: a status font named so on a Japanese system.
const wchar_t statusFace[] = L"\x30E1\x30A4\x30EA\x30AA";

BOOL(WINAPI* systemParametersInfoW)(UINT, UINT, PVOID, UINT);

BOOL WINAPI StatusFontNamedInJapanese(UINT action, UINT size, PVOID value, UINT flags)
{
    const BOOL got = systemParametersInfoW(action, size, value, flags);
    if (got && action == SPI_GETNONCLIENTMETRICS)
        lstrcpyW(static_cast<NONCLIENTMETRICSW*>(value)->lfStatusFont.lfFaceName, statusFace);
    return got;
}

// The "A" form gives the same face through the process's code page, as Windows does.
BOOL(WINAPI* systemParametersInfoA)(UINT, UINT, PVOID, UINT);

BOOL WINAPI StatusFontNamedInJapaneseA(UINT action, UINT size, PVOID value, UINT flags)
{
    const BOOL got = systemParametersInfoA(action, size, value, flags);
    if (got && action == SPI_GETNONCLIENTMETRICS) {
        LOGFONTA& font = static_cast<NONCLIENTMETRICSA*>(value)->lfStatusFont;
        WideCharToMultiByte(CP_ACP, 0, statusFace, -1, font.lfFaceName, LF_FACESIZE, NULL, NULL);
    }
    return got;
}

}  // namespace

// The tooltip's font at a change of DPI is the status font, by its face name
// as the system gives it: read and made in the "W" forms, where the "A" ones
// would pass the name through the code page 1252.
TEST_F(UnicodeTexts, TheTooltipTakesTheStatusFontsFaceWhole)
{
    CImportHook<decltype(&SystemParametersInfoW)> standIn("user32.dll", "SystemParametersInfoW",
                                                          StatusFontNamedInJapanese);
    ASSERT_TRUE(standIn.IsHooked()) << "the font is read by the \"W\" form";
    systemParametersInfoW = standIn.original;
    // Hooked where the program imports it.
    CImportHook<decltype(&SystemParametersInfoA)> ansiStandIn("user32.dll", "SystemParametersInfoA",
                                                              StatusFontNamedInJapaneseA);
    systemParametersInfoA = ansiStandIn.original;
    CToolTipHelper tip;
    tip.Create(parent);
    ASSERT_TRUE(IsWindow(tip.MakeWindow()));
    tip.ScaleFontForDpi(WindowDpi(NULL) * 3 / 2);
    LOGFONTW font = {};
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tip.Window(), WM_GETFONT, 0, 0)), sizeof(font), &font));
    EXPECT_EQ(std::wstring(statusFace), font.lfFaceName);
}

namespace {


const wchar_t hebrewTip[] = L"\x05E7\x05E1\x05D8\x05E8\x05D5\x05DF";  // none of it in the code page 1252

}  // namespace

// A tip given in UTF-16 reaches the tooltip whole, kept for the window to
// come or given to it; an ANSI one is taken in the process's code page.
TEST_F(UnicodeTexts, TooltipsTakeTheirTextsWhole)
{
    for (bool madeFirst : {false, true}) {
        SCOPED_TRACE(madeFirst ? "given to the window" : "kept for the window to come");
        CToolTipHelper tip;
        if (madeFirst) {
            tip.Create(caption);
            ASSERT_TRUE(IsWindow(tip.MakeWindow()));
        }
        ASSERT_TRUE(tip.Show(caption, captionText, NULL, 0));
        ASSERT_TRUE(tip.Show(plain, hebrewTip, &plainLink.LinkRect(), 1));
        tip.RelayEvent(caption, WM_MOUSEMOVE, 0, 0);
        ASSERT_TRUE(IsWindow(tip.Window()));
        EXPECT_EQ(captionText, ToolTextW(tip.Window(), caption, 0));
        EXPECT_EQ(hebrewTip, ToolTextW(tip.Window(), plain, 1));
        ASSERT_TRUE(tip.Show(caption, hebrewTip, NULL, 0));  // the window's text replaced
        EXPECT_EQ(hebrewTip, ToolTextW(tip.Window(), caption, 0));
        ASSERT_TRUE(tip.Show(caption, "\xE9t\xE9 & co", NULL, 0));  // "été & co" in the code page 1252
        EXPECT_EQ(L"\x00E9t\x00E9 & co", ToolTextW(tip.Window(), caption, 0));
        tip.Destroy();
    }
    // The label's own tip, in UTF-16.
    plainLink.SetLinkTarget("https://example.org/?a=1&b=2");
    plainLink.SetTipTextW(hebrewTip);
    SendMessageW(plain, WM_MOUSEMOVE, 0, 0);
    ASSERT_TRUE(plainLink.ToolTip().Window());
    EXPECT_EQ(hebrewTip, ToolTextW(plainLink.ToolTip().Window(), plain, 1));
}

// A bitmap button is named by its tip: heard whole when given in UTF-16, and
// an ANSI one taken in the process's code page.
TEST_F(UnicodeTexts, ScreenReadersHearTheBitmapButtonsTipWhole)
{
    CComApartment com;
    CBitmapButton button(0, NULL);
    HWND window = Child(L"Button", L"", BS_PUSHBUTTON, 220, 70, 40, 24);
    ASSERT_TRUE(button.AttachBySubclass(window));
    const struct {
        bool wide;
        const char* ansi;
        const wchar_t* heard;
    } tips[] = {
        {true, NULL, hebrewTip},
        {false, "\xE9t\xE9 & co", L"\x00E9t\x00E9 & co"},  // "été & co" in the code page 1252
    };
    for (const auto& tip : tips) {
        ASSERT_TRUE(tip.wide ? button.AssignToolTipTextW(tip.heard) : button.AssignToolTipText(tip.ansi));
        CAccessibleClient reader(window);
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(tip.heard, reader.NameW());
    }
}
