#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "dialogs/LinksDialog.h"
#include "framework/Dpi.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"
#include "harness/ResourceCounter.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/hooks/AllocationCounter.h"
#include "tests/support/hooks/TopLevelRedrawWatch.h"
#include "tests/support/readers/IconWidth.h"

using namespace trellwick;

// WM_DPICHANGED as Windows sends it when the main dialog moves to a screen of
// another scale: under Wine nothing sends it, so the test does, with the new
// DPI and the suggested rectangle. Afterwards every control sits where the
// new scale puts it, and going back restores the start with nothing left over.

namespace {

const int GRIP_ID = 0xE801;

// The calls the dialog looks up, as the test wants them: Wine lacks
// SetDialogDpiChangeBehavior, so a stand-in records it; the awareness is
// Windows 10's (below), where Wine's tells no v2; Wine's frames keep
// their size while its AdjustWindowRectExForDpi grows them as Windows 10's
// do, so a test says which of the two the platform has.
typedef BOOL(WINAPI* AdjustForDpiCall)(RECT*, DWORD, BOOL, DWORD, UINT);
FARPROC(WINAPI* realGetProcAddress)(HMODULE, LPCSTR);
bool framesScale;
struct BehaviourCall {
    HWND dialog;
    int mask, values;
};
std::vector<BehaviourCall> behaviourCalls;

BOOL WINAPI RecordDialogDpiChangeBehavior(HWND dialog, int mask, int values)
{
    behaviourCalls.push_back(BehaviourCall{dialog, mask, values});
    return TRUE;
}

// LoadIconWithScaleDown, recorded on its way to the platform's, or missing.
typedef HRESULT(WINAPI* LoadScaledDownCall)(HINSTANCE, const WCHAR*, int, int, HICON*);
LoadScaledDownCall realLoadScaledDown;
bool scaleDownMissing;
std::vector<SIZE> scaledDownSizes;

HRESULT WINAPI RecordLoadIconWithScaleDown(HINSTANCE instance, const WCHAR* name, int width, int height, HICON* icon)
{
    SIZE size = {width, height};
    scaledDownSizes.push_back(size);
    return realLoadScaledDown(instance, name, width, height, icon);
}

BOOL WINAPI FramesOfOneSize(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT)
{
    return AdjustWindowRectEx(rect, style, menu, exStyle);
}

// A screen of another scale than the system's, as Windows gives it a
// per-monitor aware window made there: every window's DPI is standInDpi
// (0: the platform's), while the system's stays what it is.
UINT standInDpi;
typedef UINT(WINAPI* GetDpiForWindowCall)(HWND);
GetDpiForWindowCall realGetDpiForWindow;

UINT WINAPI StandInGetDpiForWindow(HWND window)
{
    if (standInDpi)
        return standInDpi;
    return realGetDpiForWindow ? realGetDpiForWindow(window) : 0;
}

// The theme calls, recorded on their way to the platform's with the DPI each
// opened at: the one asked for, or the window's. The kit looks them up once
// in a process, and the first look-up is always through the stand-ins here.
struct ThemeOpening {
    HWND window;
    UINT dpi;
};
std::vector<ThemeOpening> themeOpenings;
typedef HTHEME(WINAPI* OpenThemeDataCall)(HWND, LPCWSTR);
typedef HTHEME(WINAPI* OpenThemeDataForDpiCall)(HWND, LPCWSTR, UINT);
OpenThemeDataCall realOpenThemeData;
OpenThemeDataForDpiCall realOpenThemeDataForDpi;

HTHEME WINAPI RecordOpenThemeData(HWND window, LPCWSTR classList)
{
    themeOpenings.push_back(ThemeOpening{window, StandInGetDpiForWindow(window)});
    return realOpenThemeData(window, classList);
}

HTHEME WINAPI RecordOpenThemeDataForDpi(HWND window, LPCWSTR classList, UINT dpi)
{
    themeOpenings.push_back(ThemeOpening{window, dpi});
    return realOpenThemeDataForDpi(window, classList, dpi);
}

// The DPIs the theme data of window was opened at, in order.
std::vector<UINT> ThemeDpisOf(HWND window)
{
    std::vector<UINT> dpis;
    for (const ThemeOpening& opening : themeOpenings) {
        if (opening.window == window)
            dpis.push_back(opening.dpi);
    }
    return dpis;
}

template <typename Call>
FARPROC Recorded(HMODULE module, LPCSTR name, Call& real, Call recorder)
{
    real = reinterpret_cast<Call>(reinterpret_cast<void*>(realGetProcAddress(module, name)));
    return real ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(recorder)) : NULL;
}

// The awareness the manifest asks for, as Windows 10 1703 and later give it:
// per-monitor v2, whose frames the system scales; or 1607's per-monitor v1,
// whose frames it scales only for a window that asked at its WM_NCCREATE.
bool perMonitorV1;
const HANDLE perMonitorAwareV1 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
const HANDLE perMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

HANDLE WINAPI ManifestsContext(HWND)
{
    return perMonitorV1 ? perMonitorAwareV1 : perMonitorAwareV2;
}

BOOL WINAPI SameContexts(HANDLE a, HANDLE b)
{
    return a == b;
}

FARPROC WINAPI LookUpStandIns(HMODULE module, LPCSTR name)
{
    if (HIWORD(reinterpret_cast<UINT_PTR>(name))) {
        if (lstrcmpA(name, "SetDialogDpiChangeBehavior") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(RecordDialogDpiChangeBehavior));
        if (lstrcmpA(name, "GetDpiForWindow") == 0)
            return Recorded(module, name, realGetDpiForWindow, StandInGetDpiForWindow);
        if (lstrcmpA(name, "OpenThemeData") == 0)
            return Recorded(module, name, realOpenThemeData, RecordOpenThemeData);
        if (lstrcmpA(name, "OpenThemeDataForDpi") == 0)
            return Recorded(module, name, realOpenThemeDataForDpi, RecordOpenThemeDataForDpi);
        if (lstrcmpA(name, "GetWindowDpiAwarenessContext") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(ManifestsContext));
        if (lstrcmpA(name, "AreDpiAwarenessContextsEqual") == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(SameContexts));
        if (lstrcmpA(name, "AdjustWindowRectExForDpi") == 0 && !framesScale)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FramesOfOneSize));
        if (lstrcmpA(name, "LoadIconWithScaleDown") == 0) {
            realLoadScaledDown = reinterpret_cast<LoadScaledDownCall>(
                reinterpret_cast<void*>(realGetProcAddress(module, name)));
            if (scaleDownMissing || !realLoadScaledDown)
                return NULL;
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(RecordLoadIconWithScaleDown));
        }
    }
    return realGetProcAddress(module, name);
}

// The frame of a window at a DPI as the platform's AdjustWindowRectExForDpi sizes it.
SIZE PlatformFrame(HWND window, UINT dpi)
{
    AdjustForDpiCall adjust = reinterpret_cast<AdjustForDpiCall>(
        reinterpret_cast<void*>(realGetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));
    RECT rect = {0, 0, 0, 0};
    if (adjust)
        adjust(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
               static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)), dpi);
    SIZE frame = {rect.right - rect.left, rect.bottom - rect.top};
    return frame;
}

struct Counts {
    ResourceCounts live;
    int windows;
    size_t blocks;
};

bool operator==(const Counts& a, const Counts& b)
{
    return a.live.gdiObjects == b.live.gdiObjects && a.live.imageLists == b.live.imageLists &&
           a.live.screenDCs == b.live.screenDCs && a.windows == b.windows && a.blocks == b.blocks;
}

class DpiChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        framesScale = false;
        perMonitorV1 = false;
        scaleDownMissing = false;
        behaviourCalls.clear();
        scaledDownSizes.clear();
        themeOpenings.clear();
        // The counter first: the stand-ins pass every other lookup to it.
        ASSERT_TRUE(InstallResourceCounter());
        lookup.reset(new CImportHook<decltype(&GetProcAddress)>("kernel32.dll", "GetProcAddress", LookUpStandIns));
        ASSERT_TRUE(lookup->IsHooked());
        realGetProcAddress = lookup->original;
        counter = new CAllocationCounter;
        ASSERT_TRUE(appState.AddPump(&pump));
        // Made after the counter, which then sees its picture made and freed.
        dialog.reset(new CDemoDialog);
        ASSERT_TRUE(dialog->CreateModeless(NULL, 0));
        ShowWindow(dialog->hwnd, SW_SHOWNORMAL);
        Drain();
    }
    void TearDown() override
    {
        if (dialog && dialog->hwnd)
            DestroyWindow(dialog->hwnd);
        appState.RemovePump();
        Drain();
        dialog.reset();
        delete counter;
        lookup.reset();
        standInDpi = 0;
    }

    void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        pump.RunIdleTasks(0);
    }

    Counts Now() const { return Counts{LiveResources(), CountProcessWindows(), counter->LiveBlocks()}; }

    // The new DPI with a window rectangle grown from the same top-left corner.
    void ChangeDpi(UINT dpi, const RECT& suggested)
    {
        SendMessageA(dialog->hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Drain();
    }

    struct Child {
        int id;
        RECT rect;
    };

    std::vector<Child> Children() const
    {
        std::vector<Child> children;
        for (HWND child = GetWindow(dialog->hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            Child c = {GetDlgCtrlID(child), {}};
            GetWindowRect(child, &c.rect);
            MapWindowPoints(NULL, dialog->hwnd, reinterpret_cast<POINT*>(&c.rect), 2);
            children.push_back(c);
        }
        return children;
    }

    SIZE ClientSize(int id) const
    {
        RECT r = {};
        GetClientRect(GetDlgItem(dialog->hwnd, id), &r);
        SIZE size = {r.right, r.bottom};
        return size;
    }

    int IconWidth(WPARAM which) const
    {
        return ::IconWidth(reinterpret_cast<HICON>(SendMessageA(dialog->hwnd, WM_GETICON, which, 0)));
    }

    SIZE WindowSize() const
    {
        RECT r = {};
        GetWindowRect(dialog->hwnd, &r);
        SIZE size = {r.right - r.left, r.bottom - r.top};
        return size;
    }

    SIZE MinimumSize() const
    {
        MINMAXINFO limits = {};
        SendMessageA(dialog->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        SIZE size = {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
        return size;
    }

    // As Windows 10 1703 and later change a dialog's DPI: it asks the window
    // for its size at the new DPI, and suggests a rectangle of that size.
    SIZE ChangeDpiAsWindowsDoes(UINT dpi)
    {
        SIZE size = {-1, -1};
        EXPECT_TRUE(SendMessageA(dialog->hwnd, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)))
            << "WM_GETDPISCALEDSIZE is left to the dialog manager at " << dpi;
        RECT frame;
        GetWindowRect(dialog->hwnd, &frame);
        RECT suggested = {frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
        ChangeDpi(dpi, suggested);
        return size;
    }

    std::unique_ptr<CImportHook<decltype(&GetProcAddress)>> lookup;
    CAllocationCounter* counter = nullptr;
    CMessagePump pump;
    std::unique_ptr<CDemoDialog> dialog;
};

}  // namespace

TEST_F(DpiChange, EveryControlTakesTheNewScaleAndGoingBackLeavesNothing)
{
    const UINT startDpi = dialog->scaling.Dpi();
    ASSERT_EQ(96u, startDpi) << "the test starts at 100%";
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    const std::vector<Child> start = Children();
    const Counts before = Now();

    const UINT dpis[] = {144, 192, 120};
    RECT startClient;
    GetClientRect(dialog->hwnd, &startClient);
    const SIZE frameExtra = {startFrame.right - startFrame.left - startClient.right,
                             startFrame.bottom - startFrame.top - startClient.bottom};
    for (UINT dpi : dpis) {
        // The client area in proportion: Windows scales the frame as well,
        // Wine keeps it as it is.
        RECT suggested = {startFrame.left, startFrame.top,
                          startFrame.left + MulDiv(startClient.right, dpi, 96) + frameExtra.cx,
                          startFrame.top + MulDiv(startClient.bottom, dpi, 96) + frameExtra.cy};
        ChangeDpi(dpi, suggested);
        EXPECT_EQ(dpi, dialog->scaling.Dpi());
        RECT frame;
        GetWindowRect(dialog->hwnd, &frame);
        EXPECT_EQ(suggested.right - suggested.left, frame.right - frame.left) << dpi;
        EXPECT_EQ(suggested.bottom - suggested.top, frame.bottom - frame.top) << dpi;

        // Every child in proportion to the start, the laid-out ones included.
        const std::vector<Child> now = Children();
        ASSERT_EQ(start.size(), now.size());
        for (size_t i = 0; i < start.size(); ++i) {
            // The grip keeps the size box's size (below); the bitmap button its images'.
            if (start[i].id == GRIP_ID || start[i].id == IDC_BITMAP_BUTTON)
                continue;
            const RECT& a = now[i].rect;
            const RECT& b = start[i].rect;
            const LONG edges[4][2] = {{a.left, b.left}, {a.top, b.top}, {a.right, b.right}, {a.bottom, b.bottom}};
            for (const auto& edge : edges)
                EXPECT_NEAR(MulDiv(edge[1], dpi, 96), edge[0], 2) << "control " << start[i].id << " at " << dpi;
        }

        // What the dialog scaled itself.
        const SIZE images = ClientSize(IDC_BITMAP_BUTTON);
        EXPECT_EQ(MulDiv(81, dpi, 96), images.cx) << dpi;
        EXPECT_EQ(MulDiv(81, dpi, 96), images.cy) << dpi;
        BITMAP picture = {};
        ASSERT_TRUE(GetObjectA(dialog->pictureButton.Picture(), sizeof(picture), &picture));
        EXPECT_EQ(MulDiv(80, dpi, 96), picture.bmWidth) << dpi;
        EXPECT_EQ(MulDiv(32, dpi, 96), IconWidth(ICON_BIG)) << dpi;
        EXPECT_EQ(MulDiv(16, dpi, 96), IconWidth(ICON_SMALL)) << dpi;
        const SIZE grip = ClientSize(GRIP_ID);
        EXPECT_EQ(MetricForDpi(SM_CXVSCROLL, dpi), grip.cx) << dpi;
        EXPECT_EQ(MetricForDpi(SM_CYHSCROLL, dpi), grip.cy) << dpi;
        EXPECT_EQ(MulDiv(19, dpi, 96),
                  SendMessageA(GetDlgItem(dialog->hwnd, IDC_FIXED_TREE), TVM_GETINDENT, 0, 0)) << dpi;
        MINMAXINFO limits = {};
        SendMessageA(dialog->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(MulDiv(startClient.right, dpi, 96) + frameExtra.cx, limits.ptMinTrackSize.x) << dpi;
        EXPECT_EQ(MulDiv(startClient.bottom, dpi, 96) + frameExtra.cy, limits.ptMinTrackSize.y) << dpi;

        // Each child has the dialog's font at the new size.
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dialog->hwnd, IDC_SEASON), WM_GETFONT, 0, 0));
        LOGFONTA face = {};
        ASSERT_TRUE(GetObjectA(font, sizeof(face), &face));
        EXPECT_NEAR(-MulDiv(8, dpi, 72), face.lfHeight, 1) << dpi;
    }

    ChangeDpi(96, startFrame);
    const std::vector<Child> back = Children();
    ASSERT_EQ(start.size(), back.size());
    for (size_t i = 0; i < start.size(); ++i) {
        const RECT& a = back[i].rect;
        const RECT& b = start[i].rect;
        EXPECT_NEAR(b.left, a.left, 1) << "control " << start[i].id;
        EXPECT_NEAR(b.top, a.top, 1) << "control " << start[i].id;
        EXPECT_NEAR(b.right, a.right, 1) << "control " << start[i].id;
        EXPECT_NEAR(b.bottom, a.bottom, 1) << "control " << start[i].id;
    }
    const Counts after = Now();
    EXPECT_TRUE(before == after) << "GDI objects " << before.live.gdiObjects << " and " << after.live.gdiObjects
                                 << ", image lists " << before.live.imageLists << " and " << after.live.imageLists
                                 << ", DCs " << before.live.screenDCs << " and " << after.live.screenDCs
                                 << ", windows " << before.windows << " and " << after.windows << ", blocks "
                                 << before.blocks << " and " << after.blocks;
}

// Redraw is turned off on no top-level window: changes of DPI there and back
// and the user's resize between them, each with the layout's pass, leave
// the dialog visible throughout and painted at the end.
TEST_F(DpiChange, RedrawIsNeverTurnedOffOnTheDialogItself)
{
    CTopLevelRedrawWatch watch;
    ASSERT_TRUE(watch.IsWatching());
    ChangeDpiAsWindowsDoes(144);
    RECT frame;
    GetWindowRect(dialog->hwnd, &frame);
    SetWindowPos(dialog->hwnd, NULL, 0, 0, frame.right - frame.left + 60, frame.bottom - frame.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ChangeDpiAsWindowsDoes(192);
    ChangeDpiAsWindowsDoes(96);
    EXPECT_EQ(0, watch.TopLevelRedraws()) << "WM_SETREDRAW sent to the dialog";
    EXPECT_TRUE(IsWindowVisible(dialog->hwnd));
    EXPECT_FALSE(GetUpdateRect(dialog->hwnd, NULL, FALSE)) << "the dialog is left unpainted";
}

// The tooltips are pop-ups that a change of the dialog's DPI does not reach:
// the link label's (made before the change) and the bitmap button's (made
// after it) take the tooltip font at the new DPI, and the start's again back
// at 100%.
TEST_F(DpiChange, TooltipsTakeTheFontOfTheNewScale)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const LONG start = metrics.lfStatusFont.lfHeight;
    const auto tipHeight = [](const CEnhancedControl& control) {
        LOGFONTA face = {};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control.ToolTip().Window(), WM_GETFONT, 0, 0)), sizeof(face),
                   &face);
        return face.lfHeight;
    };
    SendMessageA(dialog->link.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(dialog->link.ToolTip().Window());
    ChangeDpiAsWindowsDoes(192);
    SendMessageA(dialog->bitmapButton.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(dialog->bitmapButton.ToolTip().Window());
    EXPECT_EQ(MulDiv(start, 192, 96), tipHeight(dialog->link)) << "the link label's";
    EXPECT_EQ(MulDiv(start, 192, 96), tipHeight(dialog->bitmapButton)) << "the bitmap button's";
    ChangeDpiAsWindowsDoes(96);
    EXPECT_EQ(start, tipHeight(dialog->link));
    EXPECT_EQ(start, tipHeight(dialog->bitmapButton));
}

// The link label re-makes its link font and area from the font it is given,
// so that its hit area still covers its ink.
TEST_F(DpiChange, LinkAreaFollowsTheNewFont)
{
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    const RECT before = dialog->link.LinkRect();
    RECT suggested = {startFrame.left, startFrame.top, startFrame.left + 2 * (startFrame.right - startFrame.left),
                      startFrame.top + 2 * (startFrame.bottom - startFrame.top)};
    ChangeDpi(192, suggested);
    const RECT after = dialog->link.LinkRect();
    // Twice the font: the text may wrap otherwise, but takes some three or four times the room.
    EXPECT_GT((after.right - after.left) * (after.bottom - after.top),
              2 * (before.right - before.left) * (before.bottom - before.top));
    LOGFONTA linkFace = {}, normalFace = {};
    ASSERT_TRUE(GetObjectA(LinkFontOf(dialog->link), sizeof(linkFace), &linkFace));
    ASSERT_TRUE(GetObjectA(NormalFontOf(dialog->link), sizeof(normalFace), &normalFace));
    EXPECT_EQ(normalFace.lfHeight, linkFace.lfHeight);
    EXPECT_TRUE(linkFace.lfUnderline);
    ChangeDpi(96, startFrame);
    EXPECT_EQ(before.bottom, dialog->link.LinkRect().bottom);
    EXPECT_EQ(before.right, dialog->link.LinkRect().right);
}

namespace {

HIMAGELIST WINAPI NoImageList(int, int, UINT, int, int)
{
    return NULL;
}

HANDLE WINAPI NoIcon(HINSTANCE, LPCSTR, UINT, int, int, UINT)
{
    return NULL;
}

}  // namespace

// What cannot be made at the new scale leaves what the old one had: the
// bitmap button its images, the caption and the taskbar their icons.
TEST_F(DpiChange, WhatCannotBeMadeAtTheNewScaleLeavesWhatWasShown)
{
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    scaleDownMissing = true;  // the icons come from LoadImageA alone
    {
        CImportHook<decltype(&ImageList_Create)> lists("comctl32.dll", "ImageList_Create", NoImageList);
        CImportHook<decltype(&LoadImageA)> icons("user32.dll", "LoadImageA", NoIcon);
        ASSERT_TRUE(lists.IsHooked() && icons.IsHooked());
        ChangeDpiAsWindowsDoes(144);
    }
    EXPECT_TRUE(dialog->bitmapButton.ImageList()) << "the bitmap button lost its images";
    EXPECT_EQ(81, ClientSize(IDC_BITMAP_BUTTON).cx);
    EXPECT_EQ(32, IconWidth(ICON_BIG));
    EXPECT_EQ(16, IconWidth(ICON_SMALL));
    // Once they can be made, the next change makes them.
    ChangeDpiAsWindowsDoes(192);
    EXPECT_EQ(MulDiv(81, 192, 96), ClientSize(IDC_BITMAP_BUTTON).cx);
    EXPECT_EQ(MetricForDpi(SM_CXICON, 192), IconWidth(ICON_BIG));
    ChangeDpi(96, startFrame);
}

// The dialog manager is kept out from the start: Windows asks
// WM_GETDPISCALEDSIZE before the first WM_DPICHANGED, and a dialog manager
// still in charge would answer it from the template.
TEST_F(DpiChange, DialogManagerIsKeptOutBeforeTheFirstChange)
{
    ASSERT_FALSE(behaviourCalls.empty()) << "SetDialogDpiChangeBehavior was never called";
    EXPECT_EQ(dialog->hwnd, behaviourCalls[0].dialog);
    EXPECT_EQ(1, behaviourCalls[0].mask);  // DDC_DISABLE_ALL
    EXPECT_EQ(1, behaviourCalls[0].values);
}

// With frames that grow with the DPI, as Windows 10's do: the size asked for
// is the client area in proportion within the frame of the new DPI, the
// dialog takes it, and it cannot be dragged below it. (Wine draws its frames
// at one size whatever its AdjustWindowRectExForDpi says, so only the
// figures show it here.)
TEST_F(DpiChange, MinimumHoldsTheContentsInTheFrameOfTheNewDpi)
{
    framesScale = true;
    const SIZE startWindow = WindowSize();
    RECT startClient;
    GetClientRect(dialog->hwnd, &startClient);
    const SIZE startFrame = {startWindow.cx - startClient.right, startWindow.cy - startClient.bottom};
    const SIZE baseFrame = PlatformFrame(dialog->hwnd, 96);
    ASSERT_NE(PlatformFrame(dialog->hwnd, 192).cy, baseFrame.cy) << "the platform's frames keep their size";
    for (UINT dpi : {144u, 192u, 120u, 168u, 96u}) {
        SCOPED_TRACE(dpi);
        const SIZE asked = ChangeDpiAsWindowsDoes(dpi);
        const SIZE frame = PlatformFrame(dialog->hwnd, dpi);
        const SIZE wanted = {MulDiv(startClient.right, dpi, 96) + startFrame.cx + frame.cx - baseFrame.cx,
                             MulDiv(startClient.bottom, dpi, 96) + startFrame.cy + frame.cy - baseFrame.cy};
        EXPECT_EQ(wanted.cx, asked.cx);
        EXPECT_EQ(wanted.cy, asked.cy);
        EXPECT_EQ(wanted.cx, WindowSize().cx) << "the window is not the size suggested";
        EXPECT_EQ(wanted.cy, WindowSize().cy) << "the window is not the size suggested";
        EXPECT_EQ(wanted.cx, MinimumSize().cx);
        EXPECT_EQ(wanted.cy, MinimumSize().cy);
    }
    EXPECT_EQ(startWindow.cx, WindowSize().cx);
    EXPECT_EQ(startWindow.cy, WindowSize().cy);
}

// Per-monitor v1: the frame keeps its size at every DPI, however the platform
// would size a frame that scales, so the dialog grows by its client area alone.
TEST_F(DpiChange, UnderPerMonitorV1TheFrameKeepsItsSize)
{
    framesScale = true;
    perMonitorV1 = true;
    const SIZE startWindow = WindowSize();
    RECT startClient;
    GetClientRect(dialog->hwnd, &startClient);
    ASSERT_NE(PlatformFrame(dialog->hwnd, 192).cy, PlatformFrame(dialog->hwnd, 96).cy) << "frames that would scale";
    const SIZE growth = FrameGrowthForDpi(dialog->hwnd, 96, 192);
    EXPECT_EQ(0, growth.cx);
    EXPECT_EQ(0, growth.cy);
    const SIZE asked = ChangeDpiAsWindowsDoes(192);
    EXPECT_EQ(MulDiv(startClient.right, 192, 96) + startWindow.cx - startClient.right, asked.cx);
    EXPECT_EQ(MulDiv(startClient.bottom, 192, 96) + startWindow.cy - startClient.bottom, asked.cy);
    ChangeDpiAsWindowsDoes(96);
}

// A table of changes there and back, with a resize by the user between:
// at every DPI the dialog comes back to the size it had there, without a
// pixel of drift from rounding.
TEST_F(DpiChange, SizeReturnsExactlyThereAndBack)
{
    const UINT there[] = {192, 120, 168, 144, 96, 120, 192, 96};
    const auto clientNow = [&] {
        RECT client;
        GetClientRect(dialog->hwnd, &client);
        return std::make_pair(client.right, client.bottom);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "from the start" : "after a resize at 120 DPI");
        std::map<UINT, std::pair<LONG, LONG>> first;
        first[dialog->scaling.Dpi()] = clientNow();
        for (UINT dpi : there) {
            SCOPED_TRACE(dpi);
            ChangeDpiAsWindowsDoes(dpi);
            const auto now = clientNow();
            if (!first.count(dpi))
                first[dpi] = now;
            EXPECT_EQ(first[dpi].first, now.first);
            EXPECT_EQ(first[dpi].second, now.second);
        }
        if (round == 0) {
            ChangeDpiAsWindowsDoes(120);
            RECT frame;
            GetWindowRect(dialog->hwnd, &frame);
            SetWindowPos(dialog->hwnd, NULL, 0, 0, frame.right - frame.left + 37, frame.bottom - frame.top + 23,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Drain();
        }
    }
}

// At 175%, 225% and 300% the icon file has no frame of the caption's or the
// taskbar's size: the next larger one is scaled down smoothly, and where the
// common controls cannot, LoadImageA still gives the size asked for.
TEST_F(DpiChange, IconsWithoutAFrameOfTheirSizeComeScaledDown)
{
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "without LoadIconWithScaleDown" : "with LoadIconWithScaleDown");
        scaleDownMissing = missing;
        for (UINT dpi : {168u, 216u, 288u}) {
            SCOPED_TRACE(dpi);
            scaledDownSizes.clear();
            ChangeDpiAsWindowsDoes(dpi);
            const int big = MetricForDpi(SM_CXICON, dpi), small = MetricForDpi(SM_CXSMICON, dpi);
            EXPECT_EQ(big, IconWidth(ICON_BIG));
            EXPECT_EQ(small, IconWidth(ICON_SMALL));
            if (missing) {
                EXPECT_TRUE(scaledDownSizes.empty());
                continue;
            }
            ASSERT_EQ(2u, scaledDownSizes.size());
            EXPECT_EQ(big, scaledDownSizes[0].cx);
            EXPECT_EQ(MetricForDpi(SM_CYICON, dpi), scaledDownSizes[0].cy);
            EXPECT_EQ(small, scaledDownSizes[1].cx);
            EXPECT_EQ(MetricForDpi(SM_CYSMICON, dpi), scaledDownSizes[1].cy);
        }
        ChangeDpiAsWindowsDoes(96);
    }
}

namespace {

// The tooltip's font height of a control, its window made first.
LONG ToolTipFontHeight(CEnhancedControl& control)
{
    SendMessageA(control.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    LOGFONTA face = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control.ToolTip().Window(), WM_GETFONT, 0, 0)), sizeof(face),
               &face);
    return face.lfHeight;
}

LONG StatusFontHeight()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.lfStatusFont.lfHeight;
}

int ImageWidth(const CBitmapButton& button)
{
    int width = 0, height = 0;
    ImageList_GetIconSize(button.ImageList(), &width, &height);
    return width;
}

// The dialogs made on a screen of 144 DPI while the system's is 96.
class DpiAtStart : public DpiChange {
protected:
    void SetUp() override
    {
        standInDpi = 144;
        DpiChange::SetUp();
    }
};

}  // namespace

// Everything the controls and the dialog make from the DPI is made at the
// window's from the first paint: nothing waits for a change.
TEST_F(DpiAtStart, ControlsAndIconAreAtTheWindowsDpiFromTheFirstPaint)
{
    ASSERT_EQ(96u, WindowDpi(NULL)) << "the system's DPI is 96 here";
    ASSERT_EQ(144u, dialog->scaling.Dpi());
    UpdateWindow(dialog->hwnd);
    const LONG start = StatusFontHeight();
    EXPECT_EQ(MulDiv(start, 144, 96), ToolTipFontHeight(dialog->link)) << "the link label's tooltip";
    EXPECT_EQ(MulDiv(start, 144, 96), ToolTipFontHeight(dialog->bitmapButton)) << "the bitmap button's tooltip";
    for (HWND button : {dialog->bitmapButton.hwnd, dialog->pictureButton.hwnd}) {
        SCOPED_TRACE(GetDlgCtrlID(button));
        EXPECT_EQ(std::vector<UINT>{144}, ThemeDpisOf(button)) << "the theme data's DPI";
    }
    EXPECT_EQ(ScaleToDpi(81, 144), ImageWidth(dialog->bitmapButton));
    EXPECT_EQ(ScaleToDpi(81, 144), ClientSize(IDC_BITMAP_BUTTON).cx);
    BITMAP picture = {};
    ASSERT_TRUE(GetObjectA(dialog->pictureButton.Picture(), sizeof(picture), &picture));
    EXPECT_EQ(ScaleToDpi(80, 144), picture.bmWidth);
    EXPECT_EQ(MetricForDpi(SM_CXICON, 144), IconWidth(ICON_BIG));
    EXPECT_EQ(MetricForDpi(SM_CXSMICON, 144), IconWidth(ICON_SMALL));

    // The links dialog opened over it, on the same screen.
    CLinksDialog links;
    ASSERT_TRUE(links.CreateModeless(dialog->hwnd, 0));
    ShowWindow(links.hwnd, SW_SHOWNORMAL);
    Drain();
    EXPECT_EQ(MetricForDpi(SM_CXICON, 144),
              ::IconWidth(reinterpret_cast<HICON>(SendMessageA(links.IconStatic(), STM_GETICON, 0, 0))))
        << "the links dialog's icon";
    for (CLinkLabel* label : {&links.link1008, &links.link1009, &links.link1010})
        EXPECT_EQ(MulDiv(start, 144, 96), ToolTipFontHeight(*label)) << GetDlgCtrlID(label->hwnd);
    DestroyWindow(links.hwnd);
    Drain();
}

// Theme data is made for one DPI: each change reopens it at the new one.
TEST_F(DpiChange, ThemeDataIsReopenedAtEachNewDpi)
{
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    UpdateWindow(dialog->hwnd);
    ChangeDpiAsWindowsDoes(192);
    ChangeDpi(96, startFrame);
    for (HWND button : {dialog->bitmapButton.hwnd, dialog->pictureButton.hwnd}) {
        SCOPED_TRACE(GetDlgCtrlID(button));
        EXPECT_EQ((std::vector<UINT>{96, 192, 96}), ThemeDpisOf(button));
    }
}

// A control the dialog's code does not know, added to it at run time,
// follows the change as the dialog's own do; the platform's message of the
// same change, after the dialog's, remakes nothing.
TEST_F(DpiChange, ControlUnknownToTheDialogFollowsTheChange)
{
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    HWND window = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 4, 4, 40, 40, dialog->hwnd, NULL,
                                  appState.moduleInstance, NULL);
    ASSERT_TRUE(window);
    {
        CBitmapButton added(BBO_FIT_TO_IMAGE, NULL);
        ASSERT_TRUE(added.AttachBySubclass(window));
        added.AssignToolTipText("Added");
        ASSERT_TRUE(added.LoadImageStrip(appState.resourceInstance, IDB_BITMAP_BUTTON, 81));
        const LONG start = StatusFontHeight();
        EXPECT_EQ(start, ToolTipFontHeight(added));
        EXPECT_EQ(81, ImageWidth(added));

        ChangeDpiAsWindowsDoes(144);
        EXPECT_EQ(MulDiv(start, 144, 96), ToolTipFontHeight(added));
        EXPECT_EQ(ScaleToDpi(81, 144), ImageWidth(added));
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(ScaleToDpi(81, 144), client.right);

        const HIMAGELIST images = added.ImageList();
        standInDpi = 144;  // Windows' own message has no DPI: the window has it
        SendMessageA(window, WM_DPICHANGED_AFTERPARENT, 0, 0);
        EXPECT_EQ(images, added.ImageList()) << "the platform's message of the same change remade the images";
        standInDpi = 192;
        SendMessageA(window, WM_DPICHANGED_AFTERPARENT, 0, 0);
        EXPECT_EQ(ScaleToDpi(81, 192), ImageWidth(added)) << "the platform's message alone is not followed";
        standInDpi = 0;

        ChangeDpi(96, startFrame);
        EXPECT_EQ(start, ToolTipFontHeight(added));
        EXPECT_EQ(81, ImageWidth(added));
    }
    DestroyWindow(window);
}

namespace {

// What the children of one dialog go through during a change: the moves
// asked of each (a frame change alone, as a scroll bar shown or hidden
// makes, is no move), and each child whose scroll bars differed on the way
// from both where they started and where they ended.
struct ChildWatch {
    HWND dialog;
    std::map<HWND, int> moves;
    std::map<HWND, LONG> scrollBarsAtStart;
    std::map<HWND, std::vector<LONG>> scrollBarsSeen;
};
ChildWatch* childWatch;

LONG ScrollBars(HWND window)
{
    return GetWindowLongA(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
}

LRESULT CALLBACK WatchChildren(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && childWatch && GetParent(call->hwnd) == childWatch->dialog) {
        if (call->message == WM_WINDOWPOSCHANGING) {
            const WINDOWPOS* place = reinterpret_cast<const WINDOWPOS*>(call->lParam);
            if ((place->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                ++childWatch->moves[call->hwnd];
        }
        childWatch->scrollBarsSeen[call->hwnd].push_back(ScrollBars(call->hwnd));
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

// At a change of DPI there and back each child is moved once, by the layout
// or in proportion, and no control shows a scroll bar on the way that it
// neither had before nor has after (the list's column, still wide, would
// show one as the list narrows going back).
TEST_F(DpiChange, EachChildMovesOnceAndNoneShowsAScrollBarOnTheWay)
{
    RECT startFrame;
    GetWindowRect(dialog->hwnd, &startFrame);
    UpdateWindow(dialog->hwnd);
    for (UINT dpi : {144u, 96u}) {
        SCOPED_TRACE(dpi);
        ChildWatch watch = {dialog->hwnd, {}, {}, {}};
        for (HWND child = GetWindow(dialog->hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            watch.scrollBarsAtStart[child] = ScrollBars(child);
        childWatch = &watch;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchChildren, NULL, GetCurrentThreadId());
        ASSERT_TRUE(hook);
        if (dpi == 96)
            ChangeDpi(96, startFrame);
        else
            ChangeDpiAsWindowsDoes(dpi);
        UnhookWindowsHookEx(hook);
        childWatch = nullptr;

        for (const auto& start : watch.scrollBarsAtStart) {
            const HWND child = start.first;
            const int id = GetDlgCtrlID(child);
            // The bitmap button takes its images' size as well, after its move.
            if (id != IDC_BITMAP_BUTTON) {
                EXPECT_EQ(1, watch.moves[child]) << "moves of control " << id;
            }
            const LONG end = ScrollBars(child);
            const std::vector<LONG>& seen = watch.scrollBarsSeen[child];
            const auto between =
                std::find_if(seen.begin(), seen.end(), [&](LONG bars) { return bars != start.second && bars != end; });
            EXPECT_TRUE(between == seen.end())
                << "control " << id << " showed scroll bars " << std::hex << *between << " on the way";
        }
    }
}
