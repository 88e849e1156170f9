#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "framework/ControlWindow.h"
#include "framework/MemoryHooks.h"
#include "framework/MessageMap.h"
#include "tests/support/hooks/AllocationCounter.h"

using namespace trellwick;

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seenByClass;
bool installOtherOnDestroy = false;

LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The procedure a control had before it was subclassed.
LRESULT CALLBACK ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= WM_USER || msg == WM_NCDESTROY)
        seenByClass.push_back(Seen{hwnd, msg, wParam, lParam});
    if (msg == WM_NCDESTROY && installOtherOnDestroy)
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OtherProc));
    if (msg >= WM_USER)
        return 1000 + (msg - WM_USER);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateWindowOfClass(const char* className, WNDPROC procedure)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

class CProbeControl : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        if (msg == WM_USER + 1) {
            result = 77;
            return TRUE;
        }
        return FALSE;
    }
    void OnLastMessage(HWND lastHwnd) override { lastMessageHandles.push_back(lastHwnd); }

    std::vector<HWND> lastMessageHandles;
};

WNDPROC CurrentProcedure(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
}

class ControlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seenByClass.clear();
        installOtherOnDestroy = false;
        window = CreateWindowOfClass("TrellwickSubclassProbe", ClassProc);
        ASSERT_TRUE(window);
        ASSERT_TRUE(control.AttachBySubclass(window));
    }
    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
    }

    HWND window = 0;
    CProbeControl control;
};

}  // namespace

TEST_F(ControlWindowTest, AttachReplacesTheProcedureWithTheThunk)
{
    EXPECT_EQ(window, control.hwnd);
    EXPECT_EQ(ClassProc, control.prevProc);
    EXPECT_EQ(control.thunk.Code(), reinterpret_cast<void*>(CurrentProcedure(window)));
}

TEST_F(ControlWindowTest, UnhandledMessageReachesThePreviousProcedureUnchanged)
{
    EXPECT_EQ(1005, SendMessageA(window, WM_USER + 5, 0xABCD, 0x12345678));
    ASSERT_EQ(1u, seenByClass.size());
    EXPECT_EQ(window, seenByClass[0].hwnd);
    EXPECT_EQ(static_cast<UINT>(WM_USER + 5), seenByClass[0].msg);
    EXPECT_EQ(static_cast<WPARAM>(0xABCD), seenByClass[0].wParam);
    EXPECT_EQ(static_cast<LPARAM>(0x12345678), seenByClass[0].lParam);
}

TEST_F(ControlWindowTest, HandledMessageStopsAtTheMap)
{
    EXPECT_EQ(77, SendMessageA(window, WM_USER + 1, 0, 0));
    EXPECT_TRUE(seenByClass.empty());
}

TEST_F(ControlWindowTest, LastMessagePutsThePreviousProcedureBackAndUnbinds)
{
    // Sent to a live window, so that the procedure can still be read afterwards.
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    EXPECT_EQ(ClassProc, CurrentProcedure(window));
    EXPECT_EQ(nullptr, control.hwnd);
    ASSERT_EQ(1u, control.lastMessageHandles.size());
    EXPECT_EQ(window, control.lastMessageHandles[0]);
    ASSERT_EQ(1u, seenByClass.size());
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), seenByClass[0].msg);
}

TEST_F(ControlWindowTest, ProcedureInstalledDuringTheLastMessageIsKept)
{
    installOtherOnDestroy = true;
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    EXPECT_EQ(OtherProc, CurrentProcedure(window));
    EXPECT_EQ(nullptr, control.hwnd);
    EXPECT_EQ(1u, control.lastMessageHandles.size());
}

TEST_F(ControlWindowTest, DestroyingTheWindowUnbindsTheObject)
{
    DestroyWindow(window);
    EXPECT_EQ(nullptr, control.hwnd);
    ASSERT_EQ(1u, control.lastMessageHandles.size());
    EXPECT_EQ(window, control.lastMessageHandles[0]);
}

namespace {

// A host's own subclass put above the object's: the procedure it replaced is
// kept in the window's user data.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC below = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return CallWindowProcA(below, hwnd, msg, wParam, lParam);
}

void PutHostProcAbove(HWND window)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostProc));
}

}  // namespace

TEST_F(ControlWindowTest, DetachPutsTheReplacedProcedureBackAndTheObjectTakesAnotherWindow)
{
    EXPECT_EQ(window, control.Detach());
    EXPECT_EQ(ClassProc, CurrentProcedure(window));
    EXPECT_EQ(nullptr, control.hwnd);
    EXPECT_EQ(DefWindowProcA, control.prevProc);
    EXPECT_EQ(1005, SendMessageA(window, WM_USER + 5, 0, 0)) << "the class alone answers now";
    EXPECT_EQ(nullptr, control.Detach()) << "nothing more to give back";

    HWND other = CreateWindowOfClass("TrellwickSubclassProbe", ClassProc);
    ASSERT_TRUE(other);
    ASSERT_TRUE(control.AttachBySubclass(other));
    EXPECT_FALSE(control.AttachBySubclass(window)) << "bound already";
    EXPECT_EQ(other, control.hwnd);
    EXPECT_EQ(77, SendMessageA(other, WM_USER + 1, 0, 0));
    EXPECT_EQ(1001, SendMessageA(window, WM_USER + 1, 0, 0)) << "the first window is the class's";
    DestroyWindow(other);
    EXPECT_EQ(1u, control.lastMessageHandles.size()) << "only the window it was bound to at its end";
}

TEST(ControlWindow, ObjectThatGoesFirstGivesItsWindowBackOrLeavesItAValidStub)
{
    ReleaseSpareThunkPages();
    CAllocationCounter counter;
    for (bool hostAbove : {false, true}) {
        SCOPED_TRACE(hostAbove ? "a host procedure above the object's" : "the object's procedure on top");
        seenByClass.clear();
        HWND window = CreateWindowOfClass("TrellwickSubclassProbe", ClassProc);
        ASSERT_TRUE(window);
        CProbeControl* control = new CProbeControl;
        ASSERT_TRUE(control->AttachBySubclass(window));
        void* stub = control->thunk.Code();
        if (hostAbove)
            PutHostProcAbove(window);
        delete control;
        if (hostAbove)
            EXPECT_EQ(HostProc, CurrentProcedure(window));
        else
            EXPECT_EQ(ClassProc, CurrentProcedure(window));
        // Through the stub, if it is still in the chain: it passes on to the class.
        EXPECT_EQ(1001, SendMessageA(window, WM_USER + 1, 0, 0));
        EXPECT_EQ(1u, seenByClass.size());
        if (hostAbove) {
            EXPECT_EQ(stub, reinterpret_cast<void*>(GetWindowLongPtrA(window, GWLP_USERDATA)));
            EXPECT_LE(1u, counter.LiveBlocks()) << "the stub's slot lives while the window does";
        }
        DestroyWindow(window);
        EXPECT_EQ(2u, seenByClass.size()) << "the window's last message reached the class";
        EXPECT_EQ(0u, counter.LiveBlocks()) << "the slot goes with the window's last message";
    }
}

TEST(ControlWindow, AThousandAttachAndDetachCyclesLoseNoSlotOrPage)
{
    ReleaseSpareThunkPages();
    CProbeControl reused;
    CAllocationCounter counter;
    HWND windows[2] = {CreateWindowOfClass("TrellwickSubclassProbe", ClassProc),
                       CreateWindowOfClass("TrellwickSubclassProbe", ClassProc)};
    ASSERT_TRUE(windows[0] && windows[1]);
    bool allAnswered = true;
    for (int i = 0; i < 1000; ++i) {
        // One object moved between two windows, and one made, bound and let go
        // before its window, every other one under a host procedure.
        HWND window = windows[i % 2];
        allAnswered = reused.AttachBySubclass(window) && SendMessageA(window, WM_USER + 1, 0, 0) == 77 &&
                      reused.Detach() == window && allAnswered;
        HWND own = CreateWindowOfClass("TrellwickSubclassProbe", ClassProc);
        CProbeControl* control = new CProbeControl;
        allAnswered = control->AttachBySubclass(own) && allAnswered;
        if (i % 2)
            PutHostProcAbove(own);
        delete control;
        allAnswered = SendMessageA(own, WM_USER + 1, 0, 0) == 1001 && allAnswered;
        DestroyWindow(own);
    }
    EXPECT_TRUE(allAnswered);
    EXPECT_EQ(ClassProc, CurrentProcedure(windows[0]));
    EXPECT_EQ(ClassProc, CurrentProcedure(windows[1]));
    DestroyWindow(windows[0]);
    DestroyWindow(windows[1]);
    EXPECT_EQ(0u, counter.LiveBlocks()) << "every slot and page made in the cycles";
}

TEST(ControlWindow, DefaultProcedureIsNeverWrittenBack)
{
    HWND window = CreateWindowOfClass("TrellwickDefaultProbe", DefWindowProcA);
    ASSERT_TRUE(window);
    CProbeControl control;
    ASSERT_TRUE(control.AttachBySubclass(window));
    if (control.prevProc != DefWindowProcA)
        GTEST_SKIP() << "the platform reports another address for DefWindowProcA";
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    EXPECT_EQ(control.thunk.Code(), reinterpret_cast<void*>(CurrentProcedure(window)));
    EXPECT_EQ(nullptr, control.hwnd);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    DestroyWindow(window);
}

TEST(ControlWindow, AttachToNoWindowFailsAndStaysUnbound)
{
    CProbeControl control;
    EXPECT_FALSE(control.AttachBySubclass(NULL));
    EXPECT_EQ(nullptr, control.hwnd);
    EXPECT_EQ(DefWindowProcA, control.prevProc);
}

namespace {

const UINT DECLINE = WM_APP + 1;  // the first entry declines, the second answers
const UINT NEST = WM_APP + 2;     // the handler routes DECLINE_ALL on its own window first
const UINT DECLINE_ALL = WM_APP + 3;

// A map in the member form of the handled flag, as the program's classes write it.
class CHandledFlagControl : public CControlWindow {
public:
    BOOL RouteMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0)
            return FALSE;
        CKeepHandled keep(handled);
        if (msg == DECLINE || msg == DECLINE_ALL) {
            handled = TRUE;
            result = Decline();
            if (handled)
                return TRUE;
        }
        if (msg == DECLINE) {
            handled = TRUE;
            result = 2;
            if (handled)
                return TRUE;
        }
        if (msg == NEST) {
            handled = TRUE;
            result = SendMessageA(hwnd, DECLINE_ALL, 0, 0);
            if (handled)
                return TRUE;
        }
        return FALSE;
    }

    LRESULT Decline()
    {
        handled = FALSE;
        return 1;
    }

    BOOL handled = TRUE;
};

}  // namespace

TEST(ControlWindow, HandlerThatClearsTheFlagLetsTheSearchGoOnAndNestedRoutingKeepsIt)
{
    seenByClass.clear();
    HWND window = CreateWindowOfClass("TrellwickHandledProbe", ClassProc);
    ASSERT_TRUE(window);
    CHandledFlagControl control;
    ASSERT_TRUE(control.AttachBySubclass(window));

    EXPECT_EQ(2, SendMessageA(window, DECLINE, 0, 0));  // the next entry answered
    EXPECT_TRUE(seenByClass.empty());
    // Nothing answers: on to the previous procedure.
    EXPECT_EQ(1000 + (DECLINE_ALL - WM_USER), SendMessageA(window, DECLINE_ALL, 0, 0));
    // The inner routing cleared its own flag, not the one of the handler that started it.
    seenByClass.clear();
    EXPECT_EQ(1000 + (DECLINE_ALL - WM_USER), SendMessageA(window, NEST, 0, 0));
    ASSERT_EQ(1u, seenByClass.size());
    EXPECT_EQ(DECLINE_ALL, seenByClass[0].msg);
    EXPECT_EQ(TRUE, control.handled);
    DestroyWindow(window);
}
