#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <functional>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "harness/ProgramDriver.h"
#include "harness/ResourceCounter.h"
#include "tests/support/fixtures/CheckScale.h"
#include "tests/support/fixtures/LinkLabelParts.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

// Long use of the main dialog in one process, with real pointer input: after
// the first cycle of each kind, the program's own GDI objects, image lists and
// borrowed DCs, the process's windows and the framework's heap blocks stay
// where they were, and the process heaps grow by no more than the platform's
// own bookkeeping.

namespace {

struct Snapshot {
    ResourceCounts live;
    int windows;
    size_t blocks;  // the framework's own heap blocks
    size_t heap;
};

class LongUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallResourceCounter());
        counter = new CAllocationCounter;
        ASSERT_TRUE(appState.AddPump(&pump));
        ASSERT_TRUE(dialog.CreateModeless(NULL, 0));
        ShowWindow(dialog.hwnd, SW_SHOWNORMAL);
        ASSERT_TRUE(BecomeForeground());
        Drain();
    }
    void TearDown() override
    {
        if (dialog.hwnd)
            DestroyWindow(dialog.hwnd);
        appState.RemovePump();
        Drain();
        delete counter;
    }

    bool BecomeForeground()
    {
        for (int i = 0; i < 50 && GetForegroundWindow() != dialog.hwnd; ++i) {
            SetForegroundWindow(dialog.hwnd);
            Sleep(20);
            Drain();
        }
        return GetForegroundWindow() == dialog.hwnd;
    }

    // What the pump does until the queue is empty, then its idle pass.
    void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!pump.RunFilters(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        pump.RunIdleTasks(0);
    }

    // Lets real input arrive and be handled.
    void Settle(int ms = 15)
    {
        const DWORD start = GetTickCount();
        do {
            Drain();
            Sleep(1);
        } while (GetTickCount() - start < static_cast<DWORD>(ms));
        Drain();
    }

    Snapshot Take()
    {
        Drain();
        Snapshot now = {LiveResources(), CountProcessWindows(), counter->LiveBlocks(), HeapBusyBytes()};
        return now;
    }

    // Runs cycles of one kind and compares what is left after the first
    // with what is left after the last.
    void ExpectFlat(const char* kind, int cycles, const std::function<void(int)>& cycle)
    {
        cycle(0);
        const Snapshot first = Take();
        for (int i = 1; i < cycles; ++i)
            cycle(i);
        const Snapshot last = Take();
        printf("%s, %d cycles: GDI objects %ld -> %ld, image lists %ld -> %ld, DCs %ld -> %ld, windows %d -> %d, "
               "framework blocks %u -> %u, heap bytes %u -> %u\n",
               kind, cycles, first.live.gdiObjects, last.live.gdiObjects, first.live.imageLists, last.live.imageLists,
               first.live.screenDCs, last.live.screenDCs, first.windows, last.windows,
               static_cast<unsigned>(first.blocks), static_cast<unsigned>(last.blocks),
               static_cast<unsigned>(first.heap), static_cast<unsigned>(last.heap));
        EXPECT_EQ(first.live.gdiObjects, last.live.gdiObjects) << kind;
        EXPECT_EQ(first.live.imageLists, last.live.imageLists) << kind;
        EXPECT_EQ(first.live.screenDCs, last.live.screenDCs) << kind;
        EXPECT_EQ(first.windows, last.windows) << kind;
        EXPECT_EQ(first.blocks, last.blocks) << kind;
        // A leak of one small block per cycle would pass this bound only
        // for the shortest runs; the platform's own caches stay below it.
        EXPECT_LT(last.heap, first.heap + 16384) << kind;
    }

    POINT ScreenPoint(HWND window, POINT client)
    {
        ClientToScreen(window, &client);
        return client;
    }

    CMessagePump pump;
    CDemoDialog dialog;
    CAllocationCounter* counter = NULL;
};

}  // namespace

TEST_F(LongUse, ResizingTheMainDialogLeavesNothingBehind)
{
    // The program's own objects exist: a check of 0 against 0 would prove nothing.
    EXPECT_GT(LiveResources().gdiObjects + LiveResources().imageLists, 0);
    RECT frame;
    GetWindowRect(dialog.hwnd, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ExpectFlat("resizes of the main dialog", CheckCount(1000, 100), [&](int i) {
        const int grow = 10 + i % 7 * 15;
        SetWindowPos(dialog.hwnd, NULL, 0, 0, width + grow, height + grow / 2, SWP_NOMOVE | SWP_NOZORDER);
        Drain();
        SetWindowPos(dialog.hwnd, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        Drain();
    });
    GetWindowRect(GetDlgItem(dialog.hwnd, IDOK), &frame);
    RECT start = dialog.items[1].rect;  // the OK button, behind the grip
    MapWindowPoints(dialog.hwnd, NULL, reinterpret_cast<POINT*>(&start), 2);
    EXPECT_EQ(start.left, frame.left);
}

TEST_F(LongUse, HoveringTheLinkAndTheBitmapButtonLeavesNothingBehind)
{
    const RECT& link = dialog.link.LinkRect();
    const POINT onLink = ScreenPoint(dialog.link.hwnd, POINT{(link.left + link.right) / 2, (link.top + link.bottom) / 2});
    RECT button;
    GetClientRect(dialog.bitmapButton.hwnd, &button);
    const POINT onButton = ScreenPoint(dialog.bitmapButton.hwnd, POINT{button.right / 2, button.bottom / 2});
    RECT client;
    GetClientRect(dialog.hwnd, &client);
    const POINT away = ScreenPoint(dialog.hwnd, POINT{client.right - 12, client.bottom / 2});
    int handCursors = 0;
    ExpectFlat("hover and leave over the link and the bitmap button", CheckCount(200, 20), [&](int) {
        ArriveAt(onLink);
        Settle();
        handCursors += GetCursor() == LinkCursorOf(dialog.link);
        ArriveAt(away);
        Settle();
        ArriveAt(onButton);
        Settle();
        ArriveAt(away);
        Settle();
    });
    EXPECT_GT(handCursors, 0) << "the pointer never reached the link";
}

TEST_F(LongUse, TogglingTheBitmapButtonLeavesNothingBehind)
{
    HWND bitmapButton = dialog.bitmapButton.hwnd;
    const POINT onPicture = CentreOf(GetDlgItem(dialog.hwnd, IDC_PICTURE_BUTTON));
    int disabled = 0;
    ExpectFlat("toggles through the UI update table", CheckCount(200, 20), [&](int i) {
        Click(onPicture);
        Settle();
        disabled += !IsWindowEnabled(bitmapButton);
        EXPECT_EQ(i % 2 == 0, !IsWindowEnabled(bitmapButton)) << "toggle " << i;
    });
    EXPECT_GT(disabled, 0);
}
