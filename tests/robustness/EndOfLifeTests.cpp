#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string.h>

#include <functional>
#include <memory>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "harness/ResourceCounter.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

// End of life: each dialog, used and then destroyed in this process, gives
// back every GDI object, image list, borrowed DC, window and framework heap
// block that it took, counted from before its object was constructed. The
// long-use tests compare one cycle with the next and so cannot see a leak
// that happens once, at the end.

namespace {

struct Counts {
    ResourceCounts live;
    int windows;
    size_t blocks;
};

void Drain(CMessagePump& pump)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;  // the main dialog's OK asks the pump to end
        if (!pump.RunFilters(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    pump.RunIdleTasks(0);
}

void Print(const char* when, const Counts& counts)
{
    printf("%s: GDI objects %ld, image lists %ld, DCs %ld, windows %d, framework blocks %u\n", when,
           counts.live.gdiObjects, counts.live.imageLists, counts.live.screenDCs, counts.windows,
           static_cast<unsigned>(counts.blocks));
}

void ExpectSame(const Counts& before, const Counts& after)
{
    EXPECT_EQ(before.live.gdiObjects, after.live.gdiObjects) << "GDI objects";
    EXPECT_EQ(before.live.imageLists, after.live.imageLists) << "image lists";
    EXPECT_EQ(before.live.screenDCs, after.live.screenDCs) << "borrowed DCs";
    EXPECT_EQ(before.windows, after.windows) << "windows";
    EXPECT_EQ(before.blocks, after.blocks) << "framework heap blocks";
}

class EndOfLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallResourceCounter());
        counter.reset(new CAllocationCounter);
    }
    void TearDown() override
    {
        if (dialog)
            EndMainDialog();
        counter.reset();
    }

    Counts Now()
    {
        Counts now = {LiveResources(), CountProcessWindows(), counter->LiveBlocks()};
        return now;
    }

    // The main dialog with its own pump, as the program makes them, shown,
    // painted, with the bitmap button toggled through the UI table and its
    // link hovered, as a short use brings.
    void StartMainDialog()
    {
        pump.reset(new CMessagePump);
        ASSERT_TRUE(appState.AddPump(pump.get()));
        dialog.reset(new CDemoDialog);
        ASSERT_TRUE(dialog->CreateModeless(NULL, 0));
        ShowWindow(dialog->hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(dialog->hwnd);
        SendMessageA(dialog->hwnd, WM_COMMAND, MAKEWPARAM(IDC_PICTURE_BUTTON, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog->pictureButton.hwnd));
        const RECT& link = dialog->link.LinkRect();
        SendMessageA(dialog->link.hwnd, WM_MOUSEMOVE, 0,
                     MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2));
        Drain(*pump);
        EXPECT_FALSE(IsWindowEnabled(dialog->bitmapButton.hwnd));
    }
    // Then the object, then the pump, in the order that the program ends them.
    void EndMainDialog()
    {
        if (dialog->hwnd)
            DestroyWindow(dialog->hwnd);
        EXPECT_EQ(NULL, dialog->hwnd);
        dialog.reset();
        Drain(*pump);
        appState.RemovePump();
        pump.reset();
    }

    std::unique_ptr<CMessagePump> pump;
    std::unique_ptr<CDemoDialog> dialog;
    std::unique_ptr<CAllocationCounter> counter;
};

// What the links dialog's first timer tick does: the test's counts and the
// end of the dialog. The tick comes from the dialog's own modal loop.
std::function<void(HWND links)> whileLinksOpen;

BOOL CALLBACK FindAbout(HWND window, LPARAM found)
{
    char caption[16] = "";
    GetWindowTextA(window, caption, sizeof(caption));
    if (strcmp(caption, "About") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

VOID CALLBACK OnLinksTick(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND links = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindAbout, reinterpret_cast<LPARAM>(&links));
    if (!links)
        return;  // not up yet
    KillTimer(NULL, id);
    whileLinksOpen(links);
    PostMessageA(links, WM_COMMAND, IDOK, 0);
}

// The pointer across the middle of a label, then away: whatever part of it is
// the link has been hovered.
void HoverAcross(HWND label)
{
    RECT client;
    GetClientRect(label, &client);
    for (int x = 0; x < client.right; x += 3)
        SendMessageA(label, WM_MOUSEMOVE, 0, MAKELPARAM(x, client.bottom / 2));
    SendMessageA(label, WM_MOUSELEAVE, 0, 0);
}

}  // namespace

TEST_F(EndOfLife, MainDialogGivesBackEverythingWhenItEnds)
{
    struct Case {
        const char* name;
        bool byOk;  // OK ends it from its own handler; otherwise its owner destroys it
    } cases[] = {{"destroyed by its owner", false}, {"ended by OK", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Counts before = Now();
        StartMainDialog();
        const Counts open = Now();
        // What the count must see go: the icons, the picture, the image list, the windows.
        EXPECT_GE(open.live.gdiObjects, before.live.gdiObjects + 3);
        EXPECT_GE(open.live.imageLists, before.live.imageLists + 1);
        EXPECT_GT(open.windows, before.windows + 10);
        EXPECT_GT(open.blocks, before.blocks);
        if (c.byOk)
            SendMessageA(dialog->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EndMainDialog();
        const Counts after = Now();
        Print("before", before);
        Print("open", open);
        Print("after", after);
        ExpectSame(before, after);
    }
}

TEST_F(EndOfLife, MainDialogsIconsGoWithItsWindow)
{
    StartMainDialog();
    const HICON icons[] = {reinterpret_cast<HICON>(SendMessageA(dialog->hwnd, WM_GETICON, ICON_BIG, 0)),
                           reinterpret_cast<HICON>(SendMessageA(dialog->hwnd, WM_GETICON, ICON_SMALL, 0))};
    for (HICON icon : icons) {
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    DestroyWindow(dialog->hwnd);
    for (HICON icon : icons) {
        ICONINFO info = {};
        EXPECT_FALSE(GetIconInfo(icon, &info)) << "an icon outlived the window that showed it";
    }
}

TEST_F(EndOfLife, LinksDialogGivesBackEverythingWhenItCloses)
{
    StartMainDialog();
    const Counts before = Now();
    Counts open = {};
    whileLinksOpen = [&](HWND links) {
        for (int id : {IDC_HOVER_LINK, IDC_UNDERLINED_LINK, IDC_BOLD_LINK})
            HoverAcross(GetDlgItem(links, id));
        open = Now();
    };
    const UINT_PTR timer = SetTimer(NULL, 0, 20, OnLinksTick);
    ASSERT_TRUE(timer);
    // The program's own path: the command builds the dialog, runs it and destroys it.
    SendMessageA(dialog->hwnd, WM_COMMAND, MAKEWPARAM(IDC_MORE_LINKS, BN_CLICKED), 0);
    KillTimer(NULL, timer);
    whileLinksOpen = nullptr;
    Drain(*pump);
    const Counts after = Now();
    Print("before", before);
    Print("open", open);
    Print("after", after);
    EXPECT_GT(open.live.gdiObjects, before.live.gdiObjects) << "the labels' fonts";
    EXPECT_GT(open.windows, before.windows + 7);
    EXPECT_GT(open.blocks, before.blocks);
    ExpectSame(before, after);
}
