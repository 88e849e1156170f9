#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/AccessibleProxy.h"
#include "dialogs/LinkTarget.h"
#include "dialogs/LinksDialog.h"
#include "framework/MemoryHooks.h"
#include "harness/ImportHook.h"
#include "harness/ResourceCounter.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/fixtures/SavedKey.h"
#include "tests/support/hooks/TopLevelRedrawWatch.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/IconWidth.h"

using namespace trellwick;

namespace {

// What the test does once the modal loop of the links dialog first idles:
// the dialog manager tells the owner with WM_ENTERIDLE.
std::function<void(HWND dialog)> onIdle;
HWND servedDialog;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        if (dialog != servedDialog) {
            servedDialog = dialog;
            if (onIdle)
                onIdle(dialog);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// An owner window in the middle of the screen, and the links dialog run
// modally over it.
class LinksDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TrellwickLinksOwner";
        RegisterClassA(&windowClass);
        owner = CreateWindowExA(0, "TrellwickLinksOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 500,
                                400, NULL, NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(owner);
        ASSERT_TRUE(setting.DeleteValue("Link Target"));
    }
    void TearDown() override
    {
        onIdle = nullptr;
        servedDialog = NULL;
        DestroyWindow(owner);
    }

    // Runs the dialog; each idle step must end it.
    INT_PTR Run(CLinksDialog& links, std::function<void(HWND dialog)> step)
    {
        onIdle = step;
        servedDialog = NULL;
        return links.RunModal(owner, 0);
    }

    HWND owner = NULL;
    CSavedKey setting{HKEY_CURRENT_USER, "Software\\Trellwick"};
};

// The framework's live heap blocks, counted through its allocator.
long frameworkBlocks;

void* CountingRealloc(void* block, size_t bytes)
{
    if (bytes == 0) {
        if (block)
            --frameworkBlocks;
        free(block);
        return NULL;
    }
    void* moved = realloc(block, bytes);
    if (moved && !block)
        ++frameworkBlocks;
    return moved;
}

// The same template with a dialog procedure that closes it at once: what the
// platform itself keeps of each opening.
INT_PTR CALLBACK PlainLinksProc(HWND dialog, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG)
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    else if (msg == WM_COMMAND)
        EndDialog(dialog, IDOK);
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

size_t PlainHeapGrowth(HWND owner, int openings)
{
    size_t first = 0;
    for (int i = 0; i <= openings; ++i) {
        DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_LINKS), owner, PlainLinksProc, 0);
        if (i == 0)
            first = HeapBusyBytes();
    }
    return HeapBusyBytes() - first;
}

// What the platform itself keeps of handing a client object from a window to
// a client: the standard object of the window, through the same calls.
size_t PlainRequestGrowth(HWND window, int requests)
{
    void* standard = NULL;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), &standard)))
        return 0;
    size_t first = 0;
    for (int i = 0; i <= requests; ++i) {
        void* got = NULL;
        if (SUCCEEDED(ObjectFromLresult(LresultFromObject(__uuidof(IAccessible), 0, static_cast<IUnknown*>(standard)),
                                        __uuidof(IAccessible), 0, &got)))
            static_cast<IUnknown*>(got)->Release();
        if (i == 0)
            first = HeapBusyBytes();
    }
    static_cast<IUnknown*>(standard)->Release();
    return HeapBusyBytes() - first;
}

std::vector<std::string> ToolTexts(HWND tip)
{
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.lpszText = text;
        SendMessageA(tip, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&info));
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST_F(LinksDialogTest, EndsWithTheIdOfTheCommandThatClosedIt)
{
    struct Case {
        const char* name;
        UINT msg;
        WPARAM wParam;
        INT_PTR code;
    };
    // Keys go to the focused control, as typed keys do; the dialog's loop
    // hands them to the dialog manager.
    const Case cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, IDCANCEL},
        {"Enter", WM_KEYDOWN, VK_RETURN, IDOK},
        {"close box", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL},
        {"OK", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), IDOK},
        {"Cancel with another code", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0x1234), IDCANCEL},
    };
    for (const Case& c : cases) {
        CLinksDialog links;
        const INT_PTR code = Run(links, [&](HWND dialog) {
            // Other commands are not the dialog's: it stays open.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_HOVER_LINK, BN_CLICKED), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1234, 0), 0);
            EXPECT_TRUE(IsWindowVisible(dialog)) << c.name;
            HWND target = c.msg == WM_KEYDOWN ? GetFocus() : dialog;
            PostMessageA(target, c.msg, c.wParam, 0);
        });
        EXPECT_EQ(c.code, code) << c.name;
        EXPECT_EQ(NULL, links.hwnd) << c.name;
    }
}

TEST_F(LinksDialogTest, OpensCentredOnItsOwnerWithFocusOnOkAndTheLabelsSetUp)
{
    CLinksDialog links;
    Run(links, [&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(owner)) << "modal";
        EXPECT_EQ(GetDlgItem(dialog, IDOK), GetFocus());
        RECT frame, ownerFrame;
        GetWindowRect(dialog, &frame);
        GetWindowRect(owner, &ownerFrame);
        EXPECT_NEAR((ownerFrame.left + ownerFrame.right) / 2, (frame.left + frame.right) / 2, 1);
        EXPECT_NEAR((ownerFrame.top + ownerFrame.bottom) / 2, (frame.top + frame.bottom) / 2, 1);

        char home[LINK_TARGET_SIZE];
        ReadLinkTarget(home);
        const CLinkLabel* labels[] = {&links.link1008, &links.link1009, &links.link1010};
        const DWORD styles[] = {0x32, 0x10, 0x30};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(GetDlgItem(dialog, IDC_HOVER_LINK + i), labels[i]->hwnd);
            EXPECT_EQ(styles[i], labels[i]->LinkStyle());
            EXPECT_STREQ(home, labels[i]->LinkTarget());
            // One tool, whose text each change replaced: the label's text, the target, and on the first "Clickety!".
            const std::vector<std::string> expected = {i == 0 ? std::string("Clickety!") : std::string(home)};
            // The tooltip is made when the pointer first comes, with every tool asked for until then.
            SendMessageA(labels[i]->hwnd, WM_MOUSEMOVE, 0, 0);
            const std::vector<std::string> texts = ToolTexts(labels[i]->ToolTip().Window());
            ASSERT_EQ(expected.size(), texts.size());
            for (size_t t = 0; t < texts.size(); ++t) {
                // The tooltip hands out no more than some 80 characters of a text.
                EXPECT_EQ(expected[t].substr(0, texts[t].size()), texts[t]);
                EXPECT_GE(texts[t].size(), std::min<size_t>(expected[t].size(), 78));
            }
        }
        EXPECT_STREQ("Click this link to visit <a>Quillmere</a> site (showing bold+underline hover bug)",
                     links.link1008.LabelText());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(IsWindowEnabled(owner));
}

namespace {

// A second monitor right of the first, as Windows reports it: Wine has one.
// Windows whose middle lies right of the first monitor are on the second.
const RECT secondMonitor = {1024, 0, 2048, 768};
const RECT secondWorkArea = {1024, 0, 2048, 728};
HMONITOR const SECOND_MONITOR = reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(0x5EC0));
HMONITOR(WINAPI* realMonitorFromWindow)(HWND, DWORD);
BOOL(WINAPI* realGetMonitorInfoA)(HMONITOR, MONITORINFO*);

HMONITOR WINAPI MonitorOfTwo(HWND window, DWORD flags)
{
    RECT frame;
    if (GetWindowRect(window, &frame) && (frame.left + frame.right) / 2 >= secondMonitor.left)
        return SECOND_MONITOR;
    return realMonitorFromWindow(window, flags);
}

BOOL WINAPI InfoOfTwo(HMONITOR monitor, MONITORINFO* info)
{
    if (monitor != SECOND_MONITOR)
        return realGetMonitorInfoA(monitor, info);
    info->rcMonitor = secondMonitor;
    info->rcWork = secondWorkArea;
    info->dwFlags = 0;
    return TRUE;
}

}  // namespace

// The box stays on its owner's monitor, within that monitor's work area.
TEST_F(LinksDialogTest, OpensOnItsOwnersMonitorWhenThatIsNotTheFirst)
{
    CImportHook<decltype(&MonitorFromWindow)> which("user32.dll", "MonitorFromWindow", MonitorOfTwo);
    CImportHook<decltype(&GetMonitorInfoA)> info("user32.dll", "GetMonitorInfoA", InfoOfTwo);
    ASSERT_TRUE(which.IsHooked() && info.IsHooked());
    realMonitorFromWindow = which.original;
    realGetMonitorInfoA = info.original;
    struct Case {
        const char* name;
        int ownerLeft;
        bool clamped;  // at the second work area's right edge
    } cases[] = {{"in the middle of the second monitor", 1300, false},
                 {"at the right edge of the second monitor", 2048 - 140, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowPos(owner, NULL, c.ownerLeft, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CLinksDialog links;
        RECT frame = {}, ownerFrame = {};
        Run(links, [&](HWND dialog) {
            GetWindowRect(dialog, &frame);
            GetWindowRect(owner, &ownerFrame);
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_GE(frame.left, secondWorkArea.left) << "the box left its owner's monitor";
        EXPECT_LE(frame.right, secondWorkArea.right);
        if (c.clamped)
            EXPECT_EQ(secondWorkArea.right, frame.right);
        else
            EXPECT_NEAR((ownerFrame.left + ownerFrame.right) / 2, (frame.left + frame.right) / 2, 1);
    }
}

namespace {

// Windows sends WM_DPICHANGED inside the move that takes a window to a
// monitor of another scale: here the centring move of the links dialog, in
// its WM_INITDIALOG, before its labels are set up.
bool movedToAnotherScale;
BOOL(WINAPI* realSetWindowPos)(HWND, HWND, int, int, int, int, UINT);

BOOL WINAPI MoveOntoA200PercentMonitor(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    const BOOL moved = realSetWindowPos(window, after, x, y, cx, cy, flags);
    char className[16] = "";
    GetClassNameA(window, className, sizeof(className));
    if (movedToAnotherScale || strcmp(className, "#32770") != 0 || !(flags & SWP_NOSIZE))
        return moved;
    movedToAnotherScale = true;
    RECT suggested;
    GetWindowRect(window, &suggested);
    suggested.right = suggested.left + 2 * (suggested.right - suggested.left);
    suggested.bottom = suggested.top + 2 * (suggested.bottom - suggested.top);
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    return moved;
}

LONG FontHeight(HFONT font)
{
    LOGFONTA face = {};
    GetObjectA(font, sizeof(face), &face);
    return face.lfHeight;
}

}  // namespace

// The labels take the font the change gave their statics, not the dialog's
// own, which a change of DPI leaves as the template made it.
TEST_F(LinksDialogTest, LabelsSetUpAfterAChangeOfScaleTakeTheNewFont)
{
    movedToAnotherScale = false;
    CImportHook<decltype(&SetWindowPos)> move("user32.dll", "SetWindowPos", MoveOntoA200PercentMonitor);
    ASSERT_TRUE(move.IsHooked());
    realSetWindowPos = move.original;
    CLinksDialog links;
    Run(links, [&](HWND dialog) {
        ASSERT_TRUE(movedToAnotherScale);
        const HFONT templateFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        const HFONT given = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dialog, IDC_LINKS_TEXT), WM_GETFONT, 0, 0));
        ASSERT_NEAR(2 * FontHeight(templateFont), FontHeight(given), 1) << "the change gave the statics no new font";
        for (const CLinkLabel* label : {&links.link1008, &links.link1009, &links.link1010}) {
            EXPECT_EQ(given, NormalFontOf(*label));
            EXPECT_EQ(FontHeight(given), FontHeight(LinkFontOf(*label)));
        }
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
}

// Redraw is turned off on no top-level window: a change of DPI there and
// back and a resize, each with the layout's pass.
TEST_F(LinksDialogTest, ChangesOfScaleAndResizesNeverTurnRedrawOffOnTheDialog)
{
    CTopLevelRedrawWatch watch;
    ASSERT_TRUE(watch.IsWatching());
    CLinksDialog links;
    Run(links, [&](HWND dialog) {
        RECT start;
        GetWindowRect(dialog, &start);
        RECT suggested = {start.left, start.top, start.left + 2 * (start.right - start.left),
                          start.top + 2 * (start.bottom - start.top)};
        SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&start));
        SetWindowPos(dialog, NULL, 0, 0, start.right - start.left + 50, start.bottom - start.top + 30,
                     SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(96u, links.scaling.Dpi());
        EXPECT_TRUE(IsWindowVisible(dialog));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(0, watch.TopLevelRedraws()) << "WM_SETREDRAW sent to the dialog";
}

namespace {

int IconWidthOf(HWND iconStatic)
{
    return IconWidth(reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_GETICON, 0, 0)));
}

LONG TipFontHeight(const CLinkLabel& label)
{
    return FontHeight(reinterpret_cast<HFONT>(SendMessageA(label.ToolTip().Window(), WM_GETFONT, 0, 0)));
}

}  // namespace

// What is not a child of the dialog follows a change of DPI too: the icon
// static shows the icon at the new size (the dialog manager loaded it at the
// start's), and the labels' tooltips, pop-ups that the change does not
// reach, take the tooltip font at the new DPI, whether made before the
// change or after it; going back gives the start's sizes, and what the
// changes made goes with the dialog.
TEST_F(LinksDialogTest, IconAndTooltipsTakeTheNewScaleAndGoBack)
{
    ASSERT_TRUE(InstallResourceCounter());
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    const LONG tipHeight = metrics.lfStatusFont.lfHeight;
    const ResourceCounts before = LiveResources();
    {
        CLinksDialog links;
        Run(links, [&](HWND dialog) {
            HWND iconStatic = links.IconStatic();
            ASSERT_TRUE(iconStatic);
            const int startIcon = IconWidthOf(iconStatic);
            ASSERT_EQ(GetSystemMetrics(SM_CXICON), startIcon);
            // The first label's tooltip is made before the change, the second's after it.
            SendMessageA(links.link1008.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
            ASSERT_TRUE(links.link1008.ToolTip().Window());
            EXPECT_EQ(tipHeight, TipFontHeight(links.link1008));

            RECT start;
            GetWindowRect(dialog, &start);
            RECT suggested = {start.left, start.top, start.left + 2 * (start.right - start.left),
                              start.top + 2 * (start.bottom - start.top)};
            SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
            SendMessageA(links.link1009.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
            ASSERT_TRUE(links.link1009.ToolTip().Window());
            EXPECT_EQ(2 * startIcon, IconWidthOf(iconStatic)) << "the icon of the start's scale";
            EXPECT_EQ(MulDiv(tipHeight, 192, 96), TipFontHeight(links.link1008)) << "made before the change";
            EXPECT_EQ(MulDiv(tipHeight, 192, 96), TipFontHeight(links.link1009)) << "made after the change";

            SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&start));
            EXPECT_EQ(startIcon, IconWidthOf(iconStatic));
            EXPECT_EQ(tipHeight, TipFontHeight(links.link1008));
            EXPECT_EQ(tipHeight, TipFontHeight(links.link1009));
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
    }
    EXPECT_EQ(before.gdiObjects, LiveResources().gdiObjects) << "what the changes made outlived the dialog";
}

TEST_F(LinksDialogTest, ShrinksBelowItsStartSizeAndKeepsTheIconWhereItWas)
{
    CLinksDialog links;
    Run(links, [&](HWND dialog) {
        RECT start, icon, iconAfter;
        GetWindowRect(dialog, &start);
        GetWindowRect(FindWindowExA(dialog, NULL, "Static", NULL), &icon);
        MINMAXINFO info = {};
        info.ptMinTrackSize.x = 11;
        info.ptMinTrackSize.y = 12;
        SendMessageA(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(11, info.ptMinTrackSize.x) << "no minimum size is recorded";
        EXPECT_EQ(12, info.ptMinTrackSize.y);

        SetWindowPos(dialog, NULL, 0, 0, (start.right - start.left) / 2, (start.bottom - start.top) / 2,
                     SWP_NOMOVE | SWP_NOZORDER);
        RECT now;
        GetWindowRect(dialog, &now);
        EXPECT_EQ((start.right - start.left) / 2, now.right - now.left);
        GetWindowRect(FindWindowExA(dialog, NULL, "Static", NULL), &iconAfter);
        EXPECT_EQ(icon.left - start.left, iconAfter.left - now.left);
        EXPECT_EQ(icon.right - icon.left, iconAfter.right - iconAfter.left);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
}

TEST(ResourceCounter, CountsWhatThisProgramCreatesAndReleases)
{
    ASSERT_TRUE(InstallResourceCounter());
    const ResourceCounts before = LiveResources();
    LOGFONTA logFont = {};
    logFont.lfHeight = -11;
    HFONT font = CreateFontIndirectA(&logFont);
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR24, 1, 1);
    HDC screen = GetDC(NULL);
    const ResourceCounts during = LiveResources();
    EXPECT_EQ(before.gdiObjects + 1, during.gdiObjects);
    EXPECT_EQ(before.imageLists + 1, during.imageLists);
    EXPECT_EQ(before.screenDCs + 1, during.screenDCs);
    ReleaseDC(NULL, screen);
    ImageList_Destroy(list);
    DeleteObject(font);
    const ResourceCounts after = LiveResources();
    EXPECT_EQ(before.gdiObjects, after.gdiObjects);
    EXPECT_EQ(before.imageLists, after.imageLists);
    EXPECT_EQ(before.screenDCs, after.screenDCs);

    // Wine gives each top-level window an input method window of its own.
    const int windows = CountProcessWindows();
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    const int withTopLevel = CountProcessWindows();
    EXPECT_GT(withTopLevel, windows);
    EXPECT_TRUE(CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, window, NULL, NULL, NULL));
    EXPECT_EQ(withTopLevel + 1, CountProcessWindows());
    DestroyWindow(window);
    EXPECT_EQ(windows, CountProcessWindows());

    const size_t heap = HeapBusyBytes();
    void* block = HeapAlloc(GetProcessHeap(), 0, 100000);
    EXPECT_GE(HeapBusyBytes(), heap + 100000);
    HeapFree(GetProcessHeap(), 0, block);
}

TEST_F(LinksDialogTest, TwoHundredOpeningsLeaveNothingBehindTheFirst)
{
    ASSERT_TRUE(InstallResourceCounter());
    HMODULE user32 = GetModuleHandleA("user32.dll");
    typedef DWORD(WINAPI * GuiResources)(HANDLE, DWORD);
    GuiResources guiResources = reinterpret_cast<GuiResources>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetGuiResources")));

    const ReallocFunction previous = SetReallocFunction(CountingRealloc);
    struct Snapshot {
        ResourceCounts live;
        int windows;
        size_t heap;
        DWORD gdi;
        long blocks;
    };
    Snapshot during = {}, first = {}, last = {};
    const int openings = 200;
    for (int i = 0; i < openings; ++i) {
        {
            CLinksDialog links;
            Run(links, [&](HWND dialog) {
                // Hover and leave each label; only the first one's font changes.
                for (CLinkLabel* label : {&links.link1008, &links.link1009, &links.link1010}) {
                    const POINT inside = {(label->LinkRect().left + label->LinkRect().right) / 2,
                                          (label->LinkRect().top + label->LinkRect().bottom) / 2};
                    SendMessageA(label->hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
                    EXPECT_EQ(label == &links.link1008, label->IsHovering() != 0);
                    SendMessageA(label->hwnd, WM_MOUSELEAVE, 0, 0);
                    EXPECT_FALSE(label->IsHovering());
                }
                during.live = LiveResources();
                during.windows = CountProcessWindows();
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            });
        }
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Snapshot now = {LiveResources(), CountProcessWindows(), HeapBusyBytes(),
                        guiResources ? guiResources(GetCurrentProcess(), GR_GDIOBJECTS) : 0, frameworkBlocks};
        if (i == 0)
            first = now;
        last = now;
    }
    SetReallocFunction(previous);
    // The labels' fonts and the dialog's windows existed while it was open.
    EXPECT_GT(during.live.gdiObjects, first.live.gdiObjects);
    EXPECT_GT(during.windows, first.windows + 7);

    EXPECT_EQ(first.live.gdiObjects, last.live.gdiObjects);
    EXPECT_EQ(first.live.imageLists, last.live.imageLists);
    EXPECT_EQ(first.live.screenDCs, last.live.screenDCs);
    EXPECT_EQ(first.windows, last.windows);
    EXPECT_EQ(first.blocks, last.blocks) << "blocks of the framework's own";
    EXPECT_EQ(first.gdi, last.gdi) << "GetGuiResources, where it answers";
    // Wine keeps some 60 bytes of every dialog it opens; beyond what the
    // platform keeps, a leak of even one small block per opening would show.
    const size_t platform = PlainHeapGrowth(owner, openings - 1);
    EXPECT_LT(last.heap - first.heap, platform + 1024)
        << "heap bytes after the first opening " << first.heap << ", after " << openings << " " << last.heap
        << "; the plain dialog grew by " << platform;
}



TEST_F(LinksDialogTest, TwoHundredScreenReaderVisitsLeaveNoObjectAndNoHeapBehind)
{
    CComApartment apartment;
    const ReallocFunction previous = SetReallocFunction(CountingRealloc);
    const LONG liveAtStart = CAccessibleProxy::LiveCount();
    struct Snapshot {
        size_t heap;
        long blocks;
    } first = {}, last = {};
    LONG liveWhileOpen = 0, liveWhileHeld = 0;
    const int openings = 200, requestsPerOpening = 7;
    for (int i = 0; i < openings; ++i) {
        std::unique_ptr<CAccessibleClient> held;
        {
            CLinksDialog links;
            Run(links, [&](HWND dialog) {
                for (CLinkLabel* label : {&links.link1008, &links.link1009, &links.link1010}) {
                    CAccessibleClient link(label->hwnd);
                    ASSERT_TRUE(link.IsValid());
                    EXPECT_EQ(ROLE_SYSTEM_LINK, link.Role());
                    EXPECT_EQ("Quillmere", link.Name());
                    // A second request gets the same object.
                    CAccessibleClient again(label->hwnd);
                    EXPECT_EQ(link.object, again.object);
                }
                held.reset(new CAccessibleClient(links.link1008.hwnd));
                liveWhileOpen = CAccessibleProxy::LiveCount();
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            });
            ASSERT_TRUE(held && held->IsValid());
            liveWhileHeld = CAccessibleProxy::LiveCount();
            // The window is gone, the label still exists: the object says so.
            EXPECT_EQ("<none>", held->Name());
            EXPECT_EQ(RPC_E_DISCONNECTED, held->last);
            EXPECT_EQ(-1, held->State());
            EXPECT_EQ(RPC_E_DISCONNECTED, held->DoDefaultAction());
        }
        // And once the label is gone too, the object touches nothing of it.
        EXPECT_EQ(-1, held->Role());
        EXPECT_EQ(RPC_E_DISCONNECTED, held->last);
        held.reset();
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Snapshot now = {HeapBusyBytes(), frameworkBlocks};
        if (i == 0)
            first = now;
        last = now;
        if (HasFatalFailure())
            break;
    }
    SetReallocFunction(previous);
    EXPECT_EQ(liveAtStart + 3, liveWhileOpen) << "one object for each label";
    EXPECT_EQ(liveAtStart + 1, liveWhileHeld) << "the held one only";
    EXPECT_EQ(liveAtStart, CAccessibleProxy::LiveCount());
    EXPECT_EQ(first.blocks, last.blocks) << "blocks of the framework's own";
    // Wine 8 keeps some 1 KB of every object marshalled within one process,
    // its own standard objects included; a leak of ours of even one small
    // block per opening would show beyond that.
    const size_t dialogs = PlainHeapGrowth(owner, openings - 1);
    const size_t requests = PlainRequestGrowth(owner, requestsPerOpening * (openings - 1));
    EXPECT_LT(last.heap - first.heap, dialogs + requests + 1024)
        << "heap bytes after the first opening " << first.heap << ", after " << openings << " " << last.heap
        << "; the plain dialog grew by " << dialogs << " and the platform's objects by " << requests;
}
