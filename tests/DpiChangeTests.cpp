#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/MessagePump.h"
#include "dialogs/DemoDialog.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ResourceCounter.h"

// WM_DPICHANGED as Windows sends it when the main dialog moves to a screen of
// another scale: under Wine nothing sends it, so the test does, with the new
// DPI and the suggested rectangle. Afterwards every control sits where the
// new scale puts it, and going back restores the start with nothing left over.

namespace {

const int GRIP_ID = 0xE801;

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
        ASSERT_TRUE(InstallResourceCounter());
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
        HICON icon = reinterpret_cast<HICON>(SendMessageA(dialog->hwnd, WM_GETICON, which, 0));
        ICONINFO info = {};
        if (!icon || !GetIconInfo(icon, &info))
            return 0;
        BITMAP mask = {};
        GetObjectA(info.hbmMask, sizeof(mask), &mask);
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        return mask.bmWidth;
    }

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
    ASSERT_TRUE(GetObjectA(dialog->link.LinkFont(), sizeof(linkFace), &linkFace));
    ASSERT_TRUE(GetObjectA(dialog->link.NormalFont(), sizeof(normalFace), &normalFace));
    EXPECT_EQ(normalFace.lfHeight, linkFace.lfHeight);
    EXPECT_TRUE(linkFace.lfUnderline);
    ChangeDpi(96, startFrame);
    EXPECT_EQ(before.bottom, dialog->link.LinkRect().bottom);
    EXPECT_EQ(before.right, dialog->link.LinkRect().right);
}
