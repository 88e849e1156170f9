#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dialogs/LinksDialog.h"
#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/SystemColours.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/fixtures/MainDialogFixture.h"
#include "tests/support/fixtures/SavedKey.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/HighContrastStandIn.h"

using namespace trellwick;

namespace {

const char PERSONALIZE[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const COLORREF DARK_GROUND = 0x202020;  // the dark palette's dialog ground

// Stand-ins for what Wine does not do: Windows 11's version and the window
// manager's title-bar attribute, recorded (high contrast: CHighContrastStandIn).
DWORD buildNumber;
// One recorded request. The value is -1 when the caller passed a size other than that of a BOOL,
// so such a call matches neither TRUE nor FALSE in a search.
struct TitleBarCall {
    HWND window;
    DWORD attribute;
    BOOL value;
};
std::vector<TitleBarCall> titleBarCalls;
FARPROC(WINAPI* realGetProcAddress)(HMODULE, LPCSTR);

LONG WINAPI StandInRtlGetVersion(OSVERSIONINFOW* version)
{
    version->dwMajorVersion = 10;
    version->dwMinorVersion = 0;
    version->dwBuildNumber = buildNumber;
    return 0;
}

HRESULT WINAPI StandInDwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    TitleBarCall call = {window, attribute, size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1};
    titleBarCalls.push_back(call);
    return S_OK;
}

FARPROC WINAPI StandInGetProcAddress(HMODULE module, LPCSTR name)
{
    // GetProcAddress also takes an ordinal in place of a name: a value up to 0xFFFF is a number
    // and no pointer, and strcmp would read from an invalid address.
    if (reinterpret_cast<UINT_PTR>(name) > 0xFFFF && strcmp(name, "RtlGetVersion") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInRtlGetVersion));
    if (reinterpret_cast<UINT_PTR>(name) > 0xFFFF && strcmp(name, "DwmSetWindowAttribute") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(StandInDwmSetWindowAttribute));
    return realGetProcAddress(module, name);
}

// One pass of painting: every window that waits for its WM_PAINT gets it.
void PaintOnce()
{
    MSG msg;
    // PeekMessage does not take WM_PAINT off the queue even with PM_REMOVE; it comes back until
    // the window validates its area, so this loop ends when no window of the thread has anything
    // left to paint.
    while (PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&msg);
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The relative luminance of a colour, and the contrast of two, as the usual
// accessibility guidelines define them.
double Luminance(COLORREF colour)
{
    double sum = 0;
    // A COLORREF holds red in its lowest byte, so channel 0 is red, 1 green and 2 blue, and the
    // weights stand in that order. They add up to 1: white gives 1.0, black 0, and DARK_GROUND (32
    // / 255 = 0.125 in each channel) about 0.014.
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int channel = 0; channel < 3; ++channel) {
        const double value = ((colour >> (8 * channel)) & 0xFF) / 255.0;
        sum += weights[channel] * (value <= 0.03928 ? value / 12.92 : pow((value + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, the least possible; black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text's pixels with its ground: the most common colour of
// the screen rectangle is the ground, the pixel furthest from it the text.
double TextContrast(const RECT& screen)
{
    const CPixels pixels = CPixels::OfScreen(screen);
    std::map<COLORREF, int> counts;
    for (COLORREF colour : pixels.pixels)
        ++counts[colour];
    COLORREF ground = 0;
    int most = -1;
    for (const auto& count : counts)
        if (count.second > most)
            ground = count.first, most = count.second;
    // Starts at 1, so a rectangle of a single colour, where no text was drawn, returns 1 and fails
    // a test that asks for 4.5.
    double best = 1;
    for (const auto& count : counts)
        best = std::max(best, Contrast(ground, count.first));
    return best;
}


RECT ToScreen(HWND window, RECT rect)
{
    MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(&rect), 2);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);  // a mirrored window
    return rect;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// The texts of a dialog as screen rectangles, each with what it is: every
// static, button, edit and link by its client area, the trees' and the list's
// items and the header's by their own.
std::vector<std::pair<std::string, RECT>> TextsOf(HWND dialog)
{
    std::vector<std::pair<std::string, RECT>> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = ClassOf(child) + " " + std::to_string(GetDlgCtrlID(child));
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (!IsWindowVisible(child))
            continue;
        if (ClassOf(child) == WC_TREEVIEWA) {
            for (HTREEITEM item = TreeView_GetFirstVisible(child); item; item = TreeView_GetNextVisible(child, item)) {
                RECT rect, client, shown;
                GetClientRect(child, &client);
                // TRUE asks for the rectangle of the item's words, not of the whole row. The
                // intersection equals the rectangle only if the item lies wholly inside the client
                // area; a clipped item would have pixels of a neighbouring window measured as its
                // own.
                if (TreeView_GetItemRect(child, item, &rect, TRUE) && IntersectRect(&shown, &rect, &client) &&
                    EqualRect(&shown, &rect))
                    texts.push_back({name + " item", ToScreen(child, rect)});
            }
        } else if (ClassOf(child) == WC_LISTVIEWA) {
            for (int item = 0; item < ListView_GetItemCount(child); ++item) {
                RECT rect;
                if (ListView_GetItemRect(child, item, &rect, LVIR_LABEL))
                    texts.push_back({name + " row " + std::to_string(item), ToScreen(child, rect)});
            }
            HWND header = ListView_GetHeader(child);
            RECT rect;
            if (header && Header_GetItemRect(header, 0, &rect))
                texts.push_back({name + " header", ToScreen(header, rect)});
        } else if (ClassOf(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            continue;
        } else if (ClassOf(child) == "Button" && (style & BS_TYPEMASK) == BS_OWNERDRAW) {
            continue;  // the photographs
        } else if (ClassOf(child) != "ScrollBar") {
            RECT rect;
            GetClientRect(child, &rect);
            texts.push_back({name, ToScreen(child, rect)});
        }
    }
    return texts;
}

// Blocks of the dialog's client area, 24 pixels square at 96 DPI, of which
// more than half the pixels are light; outside the areas given.
std::string LightBlocks(HWND dialog, const std::vector<RECT>& outside)
{
    const RECT client = ToScreen(dialog, [&] { RECT r; GetClientRect(dialog, &r); return r; }());
    const CPixels pixels = CPixels::OfScreen(client);
    const int size = ScaleToDpi(24, WindowDpi(dialog));
    std::string found;
    // Blocks advance by half their size, so they overlap and a light patch that straddles two
    // neighbours fills the one between. At 96 DPI the size is 24 and the tops are 0, 12, 24 and so
    // on, as long as a whole block fits, which keeps At inside the picture.
    for (int top = 0; top + size <= pixels.height; top += size / 2) {
        for (int left = 0; left + size <= pixels.width; left += size / 2) {
            POINT middle = {client.left + left + size / 2, client.top + top + size / 2};
            bool skipped = false;
            for (const RECT& area : outside)
                skipped = skipped || PtInRect(&area, middle);
            int light = 0;
            for (int y = top; y < top + size; ++y)
                for (int x = left; x < left + size; ++x)
                    light += Luminance(pixels.At(x, y)) > 0.4;
            // With a size of 24 a block has 576 pixels, and 289 of them must be above a luminance
            // of 0.4; thin light strokes of text stay under that. The result lists the left and
            // top of each such block; an empty string means there was none.
            if (!skipped && light * 2 > size * size)
                found += " " + std::to_string(left) + "," + std::to_string(top);
        }
    }
    return found;
}

RECT Inset(RECT rect, int by)
{
    InflateRect(&rect, -by, -by);
    return rect;
}

class DarkMode : public CMainDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(highContrast.IsReady());
        ASSERT_TRUE(procHook.IsHooked());
        realGetProcAddress = procHook.original;
        buildNumber = 22000;
        titleBarCalls.clear();
        // Both modes are set before the base class creates the main dialog, so it is dark from its
        // first paint. No window exists yet to be told.
        SetUserMode(true, false);
        SetColourMode(COLOUR_MODE_USER);
        CMainDialogFixture::SetUp();
        ShowOnTop(dialog.hwnd);
        links.CreateModeless(dialog.hwnd, 0);
        ASSERT_TRUE(links.hwnd);
        ShowOnTop(links.hwnd);
        PlaceSideBySide();
    }
    void TearDown() override
    {
        // The links dialog goes before the main dialog, under which it was created. The colour
        // mode is not held by the fixture, so it is put back to light for the tests that follow.
        if (links.hwnd)
            DestroyWindow(links.hwnd);
        CMainDialogFixture::TearDown();
        SetColourMode(COLOUR_MODE_LIGHT);
        highContrast.Set(false);
        ForgetHighContrast();
    }
    static void ShowOnTop(HWND window)
    {
        // The tests read the screen and not the window, so a window lying above would be measured
        // instead.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    // The user's app mode in the registry; told as Windows tells every
    // top-level window, when tell is true.
    void SetUserMode(bool dark, bool tell)
    {
        const DWORD light = dark ? 0 : 1;
        ASSERT_TRUE(personalize.SetValue("AppsUseLightTheme", REG_DWORD, &light, sizeof light));
        if (!tell) {
            ForgetHighContrast();
            return;
        }
        // SendMessage returns only when the dialog has handled the message, so both have taken the
        // new mode before the single paint pass; a control not invalidated by then keeps its old
        // look.
        for (HWND window : {dialog.hwnd, links.hwnd})
            SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        PaintOnce();
    }
    // The links dialog beside the main dialog, so that neither hides the other.
    void PlaceSideBySide()
    {
        SetWindowPos(dialog.hwnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT main;
        GetWindowRect(dialog.hwnd, &main);
        SetWindowPos(links.hwnd, NULL, main.right + 8, main.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PaintOnce();
    }
    // The photographs: the picture button's picture and the bitmap button's inside its frames.
    std::vector<RECT> Photographs()
    {
        RECT picture = ScreenRectOfClient(dialog.pictureButton.hwnd);
        // The picture is a square of 80 pixels at 96 DPI in the top corner of the button, on the
        // left, or on the right in a mirrored dialog; the rest of the button stays in the
        // measurement.
        const int size = ScaleToDpi(80, dialog.pictureButton.PictureDpi());
        if (GetWindowLongA(dialog.hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
            picture.left = picture.right - size;
        else
            picture.right = picture.left + size;
        picture.bottom = picture.top + size;
        return {Inset(ScreenRectOfClient(dialog.bitmapButton.hwnd), 3), picture};
    }
    // What every visible child of both dialogs shows, by window; not the
    // size grips, which keep the visual style's look (docs/windows-only.md).
    std::map<HWND, CPixels> ChildPixels()
    {
        std::map<HWND, CPixels> shown;
        for (HWND top : {dialog.hwnd, links.hwnd})
            for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (IsWindowVisible(child) && ClassOf(child) != "ScrollBar")
                    shown.emplace(child, CPixels::OfScreen(ScreenRectOfClient(child)));
        return shown;
    }

    CSavedKey personalize{HKEY_CURRENT_USER, PERSONALIZE};
    CHighContrastStandIn highContrast{false};
    CImportHook<FARPROC(WINAPI*)(HMODULE, LPCSTR)> procHook{"kernel32.dll", "GetProcAddress", StandInGetProcAddress};
    CLinksDialog links;
};

}  // namespace

TEST_F(DarkMode, NoLargeAreaOfEitherDialogIsLightOutsideThePhotographs)
{
    EXPECT_EQ(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));
    // The focus on the link and the bitmap button disabled, as a user leaves them.
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.link.hwnd), TRUE);
    EnableWindow(dialog.bitmapButton.hwnd, FALSE);
    PaintOnce();
    EXPECT_EQ("", LightBlocks(dialog.hwnd, Photographs())) << "main dialog";
    EXPECT_EQ("", LightBlocks(links.hwnd, {})) << "links dialog";
}

TEST_F(DarkMode, EveryTextOfBothDialogsReadsAtFourAndAHalfToOne)
{
    // The links by their own rectangles, where nothing but the link's words
    // shows on the ground (no focus rectangle: the focus is on the tree).
    dialog.link.SetVisited(true);
    links.link1009.SetVisited(true);
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.fixedTree.hwnd), TRUE);
    PaintOnce();
    std::vector<std::pair<std::string, RECT>> texts;
    for (const CLinkLabel* label : {&dialog.link, &links.link1008, &links.link1009, &links.link1010})
        texts.push_back({"link " + std::to_string(GetDlgCtrlID(label->hwnd)), ToScreen(label->hwnd, label->LinkRect())});
    for (HWND top : {dialog.hwnd, links.hwnd})
        for (const auto& text : TextsOf(top))
            texts.push_back(text);
    for (const auto& text : texts)
        EXPECT_GE(TextContrast(text.second), 4.5) << text.first;
    // The loop above passes when there is nothing to measure, so a lower bound on the number of
    // texts, the four links included, shows that the search found them.
    EXPECT_GE(texts.size(), 29u) << "the texts were not found";
}

TEST_F(DarkMode, ASwitchWhileRunningRepaintsEveryControlInOnePassAndLightComesBackWhole)
{
    SetUserMode(false, true);
    // The fixture starts dark, so the light reference is made by a first switch. Each child
    // compared must differ from it when dark, and equal it when light again.
    const std::map<HWND, CPixels> light = ChildPixels();
    EXPECT_NE(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));

    SetUserMode(true, true);
    EXPECT_EQ(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));
    EXPECT_EQ(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(links.hwnd)).At(2, 2));
    const std::map<HWND, CPixels> dark = ChildPixels();
    for (const auto& shown : light) {
        // In the classic look the picture button has no light part to darken.
        if (shown.first == dialog.pictureButton.hwnd && !IsThemeActive())
            continue;
        EXPECT_NE(shown.second, dark.at(shown.first)) << ClassOf(shown.first) << " " << GetDlgCtrlID(shown.first)
                                                       << " not repainted dark";
    }

    SetUserMode(false, true);
    const std::map<HWND, CPixels> back = ChildPixels();
    for (const auto& shown : light)
        EXPECT_EQ(shown.second, back.at(shown.first)) << ClassOf(shown.first) << " " << GetDlgCtrlID(shown.first)
                                                       << " not light as before";
}

TEST_F(DarkMode, TheControlsTooltipsAreDarkAndReadable)
{
    // The bitmap button's tooltip, made at the first pointer over it.
    SetForegroundWindow(dialog.hwnd);
    MovePointer(CentreOf(dialog.bitmapButton.hwnd));
    DispatchFor(100);
    MovePointer(POINT{CentreOf(dialog.bitmapButton.hwnd).x + 2, CentreOf(dialog.bitmapButton.hwnd).y});
    HWND tip = dialog.bitmapButton.ToolTip().Window();
    // The window may not exist at first, so its handle is read anew in each round. The wait lasts
    // at most 40 times 50 ms, about two seconds.
    for (int wait = 0; wait < 40 && !(tip && IsWindowVisible(tip)); ++wait) {
        DispatchFor(50);
        tip = dialog.bitmapButton.ToolTip().Window();
    }
    ASSERT_TRUE(tip && IsWindowVisible(tip)) << "no tooltip";
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(tip);
    RECT rect;
    GetWindowRect(tip, &rect);
    // Sampled half-way along and near the top edge, where the ground shows and not the words.
    EXPECT_LT(Luminance(CPixels::OfScreen(rect).At((rect.right - rect.left) / 2, 2)), 0.1) << "a light tooltip";
    // The border is cut off, or its colour could pass for the text.
    EXPECT_GE(TextContrast(Inset(rect, 2)), 4.5);
    // Light again at a switch.
    SetUserMode(false, true);
    UpdateWindow(tip);
    GetWindowRect(tip, &rect);
    EXPECT_GT(Luminance(CPixels::OfScreen(rect).At((rect.right - rect.left) / 2, 2)), 0.5) << "still dark";
}

TEST_F(DarkMode, HighContrastWinsOverDark)
{
    highContrast.Switch(true, {dialog.hwnd, links.hwnd});
    PaintOnce();
    EXPECT_FALSE(DrawsDark());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), CPixels::OfScreen(ScreenRectOfClient(links.hwnd)).At(2, 2));
    // A tree view answers -1 when it uses the system's window colour, so any other value would be
    // a colour left over from dark mode. The casts cut both sides to 32 bits.
    EXPECT_EQ(static_cast<COLORREF>(-1), static_cast<COLORREF>(SendMessageA(dialog.fixedTree.hwnd, TVM_GETBKCOLOR, 0, 0)))
        << "the tree keeps the dark ground";
    EXPECT_GT(CountNear(ScreenRectOfClient(dialog.link.hwnd), GetSysColor(COLOR_HOTLIGHT)), 0) << "the link";
}

TEST_F(DarkMode, TheTitleBarIsAskedOfTheWindowManagerOnlyWhereItIsDocumented)
{
    auto asked = [](HWND window, BOOL value) {
        for (const TitleBarCall& call : titleBarCalls)
            if (call.window == window && call.attribute == 20 && call.value == value)
                return true;
        return false;
    };
    EXPECT_TRUE(asked(dialog.hwnd, TRUE));
    EXPECT_TRUE(asked(links.hwnd, TRUE));
    titleBarCalls.clear();
    SetUserMode(false, true);
    EXPECT_TRUE(asked(dialog.hwnd, FALSE));
    EXPECT_TRUE(asked(links.hwnd, FALSE));

    // Windows 10 has no documented attribute: nothing is asked there.
    buildNumber = 19045;
    titleBarCalls.clear();
    SetUserMode(true, true);
    SetUserMode(false, true);
    EXPECT_TRUE(titleBarCalls.empty());
}

TEST_F(DarkMode, AProgramThatStaysLightGetsNoDarkControls)
{
    SetColourMode(COLOUR_MODE_LIGHT);
    SetUserMode(true, true);
    EXPECT_FALSE(DrawsDark());
    EXPECT_NE(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));
    EXPECT_GT(CountNear(ScreenRectOfClient(dialog.link.hwnd), LinkColorOf(dialog.link)), 0) << "the link";
    // The host's choice of dark holds whatever the user chose.
    SetColourMode(COLOUR_MODE_DARK);
    SetUserMode(false, true);
    EXPECT_EQ(DARK_GROUND, CPixels::OfScreen(ScreenRectOfClient(dialog.hwnd)).At(2, 2));
}

// The program itself: the user's app mode at its start, unless its setting
// "Colour Mode" chooses light (1) or dark (2).
TEST(DarkProgram, StartsInTheUsersModeOrInTheOneItsSettingChooses)
{
    CSavedKey personalize(HKEY_CURRENT_USER, PERSONALIZE);
    CSavedKey settings(HKEY_CURRENT_USER, "Software\\Trellwick");
    // The second and third rows set the two sources against each other, and there the setting
    // wins. The last row has a setting that is neither 1 nor 2: 7 counts as no choice, and the
    // user's light mode holds.
    const struct {
        DWORD userLight;
        DWORD setting;  // 0: none
        bool dark;
    } cases[] = {{0, 0, true}, {0, 1, false}, {1, 2, true}, {1, 0, false}, {1, 7, false}};
    for (const auto& each : cases) {
        ASSERT_TRUE(personalize.SetValue("AppsUseLightTheme", REG_DWORD, &each.userLight, sizeof(DWORD)));
        if (each.setting)
            ASSERT_TRUE(settings.SetValue("Colour Mode", REG_DWORD, &each.setting, sizeof(DWORD)));
        else
            settings.DeleteValue("Colour Mode");
        // A new program for each case, started after both values are written, because the mode is
        // settled at its start.
        CProgram program;
        ASSERT_TRUE(program.Start());
        HWND dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog);
        DispatchFor(300);
        const COLORREF ground = CPixels::OfScreen(ScreenRectOfClient(dialog)).At(2, 2);
        EXPECT_EQ(each.dark, ground == DARK_GROUND)
            << "user light " << each.userLight << ", setting " << each.setting << ": " << std::hex << ground;
        EXPECT_TRUE(program.Close());
    }
}
