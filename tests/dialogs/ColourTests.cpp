#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/LinksDialog.h"
#include "framework/Dpi.h"
#include "framework/SystemColours.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/fixtures/MainDialogFixture.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/HighContrastStandIn.h"

using namespace trellwick;

namespace {

const char* DesktopLook()
{
    const char* look = getenv("TRELLWICK_TEST_DESKTOP");
    return look ? look : "";
}

// One pass of painting: every window that waits for its WM_PAINT gets it.
void PaintOnce()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&msg);
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Whether the colour shows anywhere in the window as the screen has it.
bool ShowsColour(HWND window, COLORREF colour)
{
    RECT area;
    GetWindowRect(window, &area);
    return CPixels::OfScreen(area).Count(colour) > 0;
}

class HighContrast : public CMainDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(highContrast.IsReady());
        ForgetHighContrast();
        CMainDialogFixture::SetUp();
        SetWindowPos(dialog.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(dialog.hwnd);
        PaintOnce();
    }
    void TearDown() override
    {
        CMainDialogFixture::TearDown();
        highContrast.Set(false);
        ForgetHighContrast();
    }
    // The program's own colours that the controls of the main dialog show,
    // each control looked at for its own: the platform's drawing may have
    // another control's colour.
    std::set<COLORREF> PartColoursShown()
    {
        const struct {
            HWND control;
            std::vector<COLORREF> colours;
        } looks[] = {
            {dialog.fixedTree.hwnd, {0x008000, 0x0000FF, 0xFF0000, 0xC4C4C4}},
            {dialog.checkList.hwnd, {0x0000FF, 0x00FF00, 0xFF0000}},
            {dialog.link.hwnd, {LinkColorOf(dialog.link), VisitedColorOf(dialog.link)}},
        };
        std::set<COLORREF> shown;
        for (const auto& look : looks) {
            for (COLORREF colour : look.colours)
                if (ShowsColour(look.control, colour))
                    shown.insert(colour);
        }
        // The photograph is a photograph: the ground is the button's only colour of its own.
        RECT ground = ScreenRectOfClient(dialog.pictureButton.hwnd);
        ground.left = ground.right - 3;
        for (COLORREF colour : {COLORREF(0xFF0000), COLORREF(0x0000FF)})
            if (CPixels::OfScreen(ground).Count(colour) > 0)
                shown.insert(colour);
        return shown;
    }

    CHighContrastStandIn highContrast{true};
};

}  // namespace

TEST_F(HighContrast, AnswerIsKeptUntilTheSettingOrTheColoursChange)
{
    ForgetHighContrast();
    highContrast.TakeQuestions();
    EXPECT_TRUE(IsHighContrastOn());
    EXPECT_TRUE(IsHighContrastOn());
    EXPECT_EQ(1, highContrast.TakeQuestions()) << "asked again without a change";
    highContrast.Set(false);
    SendMessageA(dialog.hwnd, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_FALSE(IsHighContrastOn());
    EXPECT_EQ(1, highContrast.TakeQuestions());
    highContrast.Set(true);
    SendMessageA(dialog.hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_FALSE(IsHighContrastOn()) << "another setting dropped the answer";
    // A control told of new colours by a host that forwards only those.
    SendMessageA(dialog.link.hwnd, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_TRUE(IsHighContrastOn());
    highContrast.Set(true, true);
    ForgetHighContrast();
    EXPECT_FALSE(IsHighContrastOn()) << "a setting that cannot be read is off";
}

TEST_F(HighContrast, TakesThePartsColoursAwayAndASwitchBackWhileRunningReturnsThem)
{
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.pictureButton.hwnd), TRUE);
    PaintOnce();
    EXPECT_TRUE(PartColoursShown().empty()) << "in high contrast from the start";
    RECT ground = ScreenRectOfClient(dialog.pictureButton.hwnd);
    ground.left = ground.right - 3;
    EXPECT_GT(CPixels::OfScreen(ground).Count(GetSysColor(COLOR_HIGHLIGHT)), 0) << "the focused ground";

    highContrast.Switch(false, {dialog.hwnd});
    PaintOnce();
    const std::set<COLORREF> back = PartColoursShown();
    for (COLORREF colour : {COLORREF(0x008000), COLORREF(0x0000FF), COLORREF(0xFF0000), COLORREF(0x00FF00)})
        EXPECT_EQ(1u, back.count(colour)) << std::hex << colour << " did not come back";

    highContrast.Switch(true, {dialog.hwnd});
    PaintOnce();
    EXPECT_TRUE(PartColoursShown().empty()) << "after a switch while running, within one pass of painting";
}

// The picture button in the scheme: a border in its text colour, and when
// disabled a grey border round the scheme's face, the photograph withheld.
TEST_F(HighContrast, PictureButtonHasABorderAndADisabledLookInTheSchemesColours)
{
    const HWND button = dialog.pictureButton.hwnd;
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.link.hwnd), TRUE);
    PaintOnce();
    const int border = ScaleToDpi(1, dialog.pictureButton.PictureDpi());
    auto borderColours = [&] {
        const CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(button));
        std::set<COLORREF> colours;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (x < border || y < border || x >= pixels.width - border || y >= pixels.height - border)
                    colours.insert(pixels.At(x, y));
        return colours;
    };
    EXPECT_EQ(std::set<COLORREF>{GetSysColor(COLOR_BTNTEXT)}, borderColours()) << "enabled";

    EnableWindow(button, FALSE);
    PaintOnce();
    EXPECT_EQ(std::set<COLORREF>{GetSysColor(COLOR_GRAYTEXT)}, borderColours()) << "disabled";
    const std::set<COLORREF> scheme = {GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_BTNFACE)};
    const CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(button));
    int outside = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            outside += scheme.count(pixels.At(x, y)) == 0;
    EXPECT_EQ(0, outside) << "pixels of the disabled button outside the scheme's colours";
    EnableWindow(button, TRUE);
}

namespace {

// The colours of the user's scheme, as the desktop's registry holds them.
std::set<COLORREF> SchemeColours()
{
    std::set<COLORREF> colours;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Colors", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return colours;
    for (DWORD index = 0;; ++index) {
        char name[64], value[32];
        DWORD nameSize = sizeof(name), valueSize = sizeof(value), type = 0;
        if (RegEnumValueA(key, index, name, &nameSize, NULL, &type, reinterpret_cast<BYTE*>(value), &valueSize) !=
            ERROR_SUCCESS)
            break;
        int r = 0, g = 0, b = 0;
        if (type == REG_SZ && sscanf(value, "%d %d %d", &r, &g, &b) == 3)
            colours.insert(RGB(r, g, b));
    }
    RegCloseKey(key);
    return colours;
}

// The pixels of the window on the screen whose colour is not the scheme's,
// outside the picture areas (screen coordinates), as "x,y=colour" words.
std::string ColoursOutsideTheScheme(HWND window, const std::set<COLORREF>& scheme, const std::vector<RECT>& pictures)
{
    RECT area;
    GetWindowRect(window, &area);
    const CPixels pixels = CPixels::OfScreen(area);
    std::string found;
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            POINT point = {area.left + x, area.top + y};
            bool inPicture = false;
            for (const RECT& picture : pictures)
                inPicture = inPicture || PtInRect(&picture, point);
            if (inPicture || scheme.count(pixels.At(x, y)))
                continue;
            if (++count <= 5) {
                char word[48];
                sprintf(word, " %d,%d=%06lx", x, y, static_cast<unsigned long>(pixels.At(x, y)));
                found += word;
            }
        }
    }
    if (count > 5)
        found += " and " + std::to_string(count - 5) + " more";
    return found;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    return name;
}

RECT Inset(RECT rect, int by)
{
    InflateRect(&rect, -by, -by);
    return rect;
}

}  // namespace

// Only on the desktop whose registry colours are a high-contrast scheme,
// where the platform's own controls draw in it as on Windows.
TEST_F(HighContrast, OnAHighContrastDesktopEveryPixelOfBothDialogsControlsIsTheSchemesOutsideThePhotographs)
{
    if (strcmp(DesktopLook(), "hc") != 0)
        GTEST_SKIP() << "needs the high-contrast desktop (TRELLWICK_TEST_DESKTOP=hc)";
    const std::set<COLORREF> scheme = SchemeColours();
    ASSERT_GE(scheme.size(), 4u);
    ASSERT_EQ(1u, scheme.count(GetSysColor(COLOR_WINDOW))) << "the desktop's colours are not the registry's";

    // The bitmap button's photograph lies inside its three lines of frames;
    // the picture button's is its 80 x 80 corner.
    const RECT bitmapPhoto = Inset(ScreenRectOfClient(dialog.bitmapButton.hwnd), 3);
    RECT picture = ScreenRectOfClient(dialog.pictureButton.hwnd);
    picture.right = picture.left + ScaleToDpi(80, dialog.pictureButton.PictureDpi());
    picture.bottom = picture.top + (picture.right - picture.left);
    const int border = ScaleToDpi(1, dialog.pictureButton.PictureDpi());  // inside the button's border
    OffsetRect(&picture, border, border);
    const std::vector<RECT> photographs = {bitmapPhoto, picture};

    // The focus on the link, so that its focus rectangle shows too, and the
    // bitmap button disabled as the picture button leaves it.
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.link.hwnd), TRUE);
    PaintOnce();
    for (HWND child = GetWindow(dialog.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            EXPECT_EQ("", ColoursOutsideTheScheme(child, scheme, photographs))
                << "main dialog's " << ClassOf(child) << " " << GetDlgCtrlID(child);
        }
    }
    SendMessageA(dialog.hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.bitmapButton.hwnd), TRUE);
    PaintOnce();
    EXPECT_EQ("", ColoursOutsideTheScheme(dialog.bitmapButton.hwnd, scheme, {bitmapPhoto})) << "focused";
    EnableWindow(dialog.bitmapButton.hwnd, FALSE);
    PaintOnce();
    EXPECT_EQ("", ColoursOutsideTheScheme(dialog.bitmapButton.hwnd, scheme, {bitmapPhoto})) << "disabled";

    CLinksDialog links;
    HWND linksWindow = links.CreateModeless(dialog.hwnd, 0);
    ASSERT_TRUE(linksWindow);
    SetWindowPos(linksWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SendMessageA(linksWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(links.link1009.hwnd), TRUE);
    PaintOnce();
    for (HWND child = GetWindow(linksWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The program's icon is a picture too.
        const bool icon = ClassOf(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (IsWindowVisible(child) && !icon) {
            EXPECT_EQ("", ColoursOutsideTheScheme(child, scheme, {}))
                << "links dialog's " << ClassOf(child) << " " << GetDlgCtrlID(child);
        }
    }
    DestroyWindow(linksWindow);
}

// Only with the visual style on: the theme data that the image buttons
// opened goes with a new theme, and the next paint opens the new one.
class NewTheme : public HighContrast {
};

TEST_F(NewTheme, IsOpenedAnewAndTheImageButtonsKeepTheThemedLook)
{
    if (!IsThemeActive())
        GTEST_SKIP() << "needs a desktop with the visual style on (TRELLWICK_TEST_DESKTOP=themed)";
    highContrast.Switch(false, {dialog.hwnd});
    PaintOnce();
    HWND buttons[] = {dialog.bitmapButton.hwnd, dialog.pictureButton.hwnd};
    for (HWND button : buttons) {
        const CPixels before = CPixels::OfScreen(ScreenRectOfClient(button));
        // The theme's edge, where the classic look has the picture or the ground.
        EXPECT_NE(before.At(before.width / 2, 0), before.At(before.width / 2, 6)) << GetDlgCtrlID(button);
        SendMessageA(button, WM_THEMECHANGED, 0, 0);
        PaintOnce();
        EXPECT_TRUE(CPixels::OfScreen(ScreenRectOfClient(button)) == before) << GetDlgCtrlID(button);
    }
}

// A theme change reopens the theme data: a button told that it has no visual
// style any more (SetWindowTheme, then WM_THEMECHANGED as Windows sends it)
// draws its classic face, and its theme's face again when given it back.
TEST_F(NewTheme, IsReopenedAtAChangeOfTheWindowsTheme)
{
    if (!IsThemeActive())
        GTEST_SKIP() << "needs a desktop with the visual style on (TRELLWICK_TEST_DESKTOP=themed)";
    highContrast.Switch(false, {dialog.hwnd});
    PaintOnce();
    for (HWND button : {dialog.bitmapButton.hwnd, dialog.pictureButton.hwnd}) {
        const CPixels themed = CPixels::OfScreen(ScreenRectOfClient(button));
        SetWindowTheme(button, L" ", L" ");
        SendMessageA(button, WM_THEMECHANGED, 0, 0);
        PaintOnce();
        EXPECT_NE(CPixels::OfScreen(ScreenRectOfClient(button)), themed) << GetDlgCtrlID(button) << " kept the old theme";
        SetWindowTheme(button, NULL, NULL);
        SendMessageA(button, WM_THEMECHANGED, 0, 0);
        PaintOnce();
        EXPECT_EQ(CPixels::OfScreen(ScreenRectOfClient(button)), themed) << GetDlgCtrlID(button);
    }
}

TEST_F(HighContrast, AVisitedLinkHasTheHotLightColourAsAnyOther)
{
    if (GetSysColor(COLOR_HOTLIGHT) == VisitedColorOf(dialog.link))
        GTEST_SKIP() << "the scheme's hot-light colour is the visited one";
    dialog.link.SetVisited(true);
    PaintOnce();
    const RECT link = ScreenRectOfClient(dialog.link.hwnd);
    EXPECT_GT(CountNear(link, GetSysColor(COLOR_HOTLIGHT)), 0);
    EXPECT_EQ(0, CountNear(link, VisitedColorOf(dialog.link))) << "the visited colour in high contrast";
}

namespace {

std::map<HWND, WNDPROC> countedProcs;
std::map<HWND, int> colourChangesSeen;

LRESULT CALLBACK CountingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SYSCOLORCHANGE)
        ++colourChangesSeen[window];
    return CallWindowProcW(countedProcs[window], window, msg, wParam, lParam);
}

}  // namespace

// The platform's controls take new colours only from their parent, which
// the system does not tell them: both dialogs pass WM_SYSCOLORCHANGE on to
// every child, once.
TEST_F(HighContrast, NewColoursReachEveryChildOfBothDialogs)
{
    CLinksDialog links;
    ASSERT_TRUE(links.CreateModeless(dialog.hwnd, 0));
    for (HWND top : {dialog.hwnd, links.hwnd}) {
        countedProcs.clear();
        colourChangesSeen.clear();
        for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            countedProcs[child] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
        ASSERT_GE(countedProcs.size(), 5u);
        SendMessageA(top, WM_SYSCOLORCHANGE, 0, 0);
        for (const auto& counted : countedProcs) {
            EXPECT_EQ(1, colourChangesSeen[counted.first]) << ClassOf(counted.first) << " " << GetDlgCtrlID(counted.first);
            SetWindowLongPtrW(counted.first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counted.second));
        }
    }
    DestroyWindow(links.hwnd);
}
