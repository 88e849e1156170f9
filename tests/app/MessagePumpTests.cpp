#include <gtest/gtest.h>
#include <windows.h>

#include <stddef.h>
#include <string.h>

#include <functional>
#include <vector>

#include "app/MessagePump.h"

using namespace trellwick;

namespace {

class CRecordingFilter : public IPumpFilter {
public:
    explicit CRecordingFilter(UINT consumes = 0) : consumes(consumes) {}
    bool FilterMessage(MSG* msg) override
    {
        seen.push_back(msg->message);
        if (onFilter)
            onFilter(msg);
        return consumes != 0 && msg->message == consumes;
    }
    UINT consumes;
    std::vector<UINT> seen;
    std::function<void(MSG*)> onFilter;
};

class CRecordingIdle : public IPumpIdle {
public:
    bool OnIdleTick() override
    {
        ++ticks;
        if (onTick)
            onTick(ticks);
        return true;  // ignored by the pump
    }
    int ticks = 0;
    std::function<void(int)> onTick;
};

// Ends a pump that would otherwise wait forever.
class CWatchdog {
public:
    CWatchdog() { timer = SetTimer(NULL, 0, 5000, Fire); }
    ~CWatchdog() { KillTimer(NULL, timer); }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }
    UINT_PTR timer;
};

std::vector<UINT> windowMessages;

LRESULT CALLBACK RecordingWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || msg >= WM_APP) {
        windowMessages.push_back(msg);
        if (msg == WM_CHAR)
            PostQuitMessage(5);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND CreateRecordingWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingWindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "TrellwickPumpProbe";
    RegisterClassA(&windowClass);
    windowMessages.clear();
    return CreateWindowExA(0, "TrellwickPumpProbe", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleA(NULL), NULL);
}

void DrainQueue()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

TEST(MessagePump, RunReturnsTheQuitCode)
{
    CMessagePump pump;
    PostQuitMessage(2);
    EXPECT_EQ(2, pump.Run());
}

TEST(MessagePump, WithoutFiltersMessagesAreTranslatedAndDispatched)
{
    HWND window = CreateRecordingWindow();
    ASSERT_TRUE(window);
    PostMessageA(window, WM_KEYDOWN, 'A', MAKELPARAM(1, MapVirtualKeyA('A', 0)));
    CWatchdog watchdog;
    CMessagePump pump;
    EXPECT_EQ(5, pump.Run());  // the window quits on the WM_CHAR that translation made
    ASSERT_EQ(2u, windowMessages.size());
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), windowMessages[0]);
    EXPECT_EQ(static_cast<UINT>(WM_CHAR), windowMessages[1]);
    DestroyWindow(window);
}

std::vector<WPARAM> unicodeChars;

LRESULT CALLBACK UnicodeCharsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CHAR) {
        unicodeChars.push_back(wParam);
        if (unicodeChars.size() == 3)
            PostQuitMessage(6);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A message fetched in the "W" form is dispatched in it: a Unicode window gets
// each UTF-16 unit as it was posted, a surrogate pair's two and a Hebrew
// letter among them, where DispatchMessageA would hand it the unit as an ANSI
// character.
TEST(MessagePump, CharactersReachAUnicodeWindowAsTheyWerePosted)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = UnicodeCharsProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"TrellwickPumpUnicodeProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                  windowClass.hInstance, NULL);
    ASSERT_TRUE(window);
    unicodeChars.clear();
    const WPARAM units[] = {0xD842, 0xDFB7, 0x05D0};
    for (WPARAM unit : units)
        PostMessageW(window, WM_CHAR, unit, 1);
    CWatchdog watchdog;
    CMessagePump pump;
    EXPECT_EQ(6, pump.Run());
    EXPECT_EQ(std::vector<WPARAM>(units, units + 3), unicodeChars);
    DestroyWindow(window);
}

TEST(MessagePump, LastAddedFilterIsAskedFirstAndConsumes)
{
    HWND window = CreateRecordingWindow();
    CRecordingFilter earlier, later(WM_APP + 1);
    CMessagePump pump;
    pump.AddFilter(&earlier);
    pump.AddFilter(nullptr);
    pump.AddFilter(&later);

    PostMessageA(window, WM_APP + 1, 0, 0);  // consumed by the later filter
    PostMessageA(window, WM_APP + 2, 0, 0);  // asked of both, then dispatched
    PostQuitMessage(0);
    CWatchdog watchdog;
    EXPECT_EQ(0, pump.Run());

    EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_APP + 2}), later.seen);
    EXPECT_EQ((std::vector<UINT>{WM_APP + 2}), earlier.seen);
    EXPECT_EQ((std::vector<UINT>{WM_APP + 2}), windowMessages);
    DestroyWindow(window);
}

TEST(MessagePump, FilterAddedWhileFilteringWaitsForTheNextMessage)
{
    CMessagePump pump;
    CRecordingFilter first, added;
    first.onFilter = [&](MSG*) {
        if (first.seen.size() == 1)
            pump.AddFilter(&added);
    };
    pump.AddFilter(&first);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + 2, 0, 0);
    PostQuitMessage(0);
    CWatchdog watchdog;
    pump.Run();
    EXPECT_EQ((std::vector<UINT>{WM_APP + 2}), added.seen);
}

TEST(MessagePump, IdleRunsOncePerBurstAndNotForStreamMessages)
{
    DrainQueue();
    CMessagePump pump;
    CRecordingFilter observer;
    CRecordingIdle idle;
    UINT_PTR timer = 0;
    pump.AddFilter(&observer);
    pump.AddIdleTask(nullptr);
    pump.AddIdleTask(&idle);
    idle.onTick = [&](int tick) {
        if (tick == 1) {
            // A burst of activity: three messages, one idle pass afterwards.
            for (UINT n = 0; n < 3; ++n)
                PostThreadMessageA(GetCurrentThreadId(), WM_APP + n, 0, 0);
        } else if (tick == 2) {
            // Streams only: they must not bring the idle tasks back by themselves,
            // so a timer that fires afterwards is what ends the quiet period.
            const UINT streams[] = {WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_PAINT, 0x0118};
            for (UINT message : streams)
                PostThreadMessageA(GetCurrentThreadId(), message, 0, 0);
            timer = SetTimer(NULL, 0, 300, NULL);
        } else {
            PostQuitMessage(3);
        }
    };
    CWatchdog watchdog;
    EXPECT_EQ(3, pump.Run());
    KillTimer(NULL, timer);
    EXPECT_EQ(3, idle.ticks);
    // The third pass came after the timer, not after the stream messages.
    ASSERT_GE(observer.seen.size(), 8u);
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), observer.seen[7]);
}

TEST(MessagePump, IdleTaskAddedDuringAPassRunsInThatPass)
{
    DrainQueue();
    CMessagePump pump;
    CRecordingIdle first, added;
    first.onTick = [&](int) { pump.AddIdleTask(&added); };
    added.onTick = [&](int) { PostQuitMessage(4); };
    pump.AddIdleTask(&first);
    CWatchdog watchdog;
    EXPECT_EQ(4, pump.Run());
    EXPECT_EQ(1, first.ticks);
    EXPECT_EQ(1, added.ticks);
}

namespace {

// The slot of a virtual function in its class's table, read from the Itanium
// C++ ABI's form of a pointer to it: one plus the slot's byte offset.
template <class TMember>
long long VirtualSlot(TMember member)
{
    struct {
        ptrdiff_t pointer;
        ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof(member) == sizeof(raw), "a pointer to member function of the Itanium ABI");
    memcpy(&raw, &member, sizeof(raw));
    return (raw.pointer - 1) / static_cast<long long>(sizeof(void*));
}

}  // namespace

TEST(MessagePump, RunFiltersAndRunIdleTasksHoldTheFirstTwoVirtualSlots)
{
#if defined(__GNUC__) || defined(__clang__)
    EXPECT_EQ(0, VirtualSlot(&CMessagePump::RunFilters));
    EXPECT_EQ(1, VirtualSlot(&CMessagePump::RunIdleTasks));
#else
    GTEST_SKIP() << "pointers to virtual functions name no slot with this compiler";
#endif
}
