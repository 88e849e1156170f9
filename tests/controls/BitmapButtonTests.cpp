/*
 * Puts a CBitmapButton on a real push button and checks what a user, the parent window and a
 * screen reader get from it. The fixture creates a parent window, Make attaches a fresh object to
 * a fresh button, and the tests then send messages or move the real pointer. Results are read back
 * in three ways: pixels of the printed window, click times that ParentProc stores in clickTimes,
 * and accessibility events or properties. Window, object, clickTimes and buttonProc are shared
 * state, so the window has to be destroyed before its object, and clickTimes has to be cleared
 * before clicks are counted again. The last tests need no window and cover the repeat periods and
 * the ownership of image lists and text.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "controls/AccessibleProxy.h"
#include "controls/BitmapButton.h"
#include "harness/ImportHook.h"
#include "harness/ProgramDriver.h"
#include "harness/ResourceCounter.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/WinEventListener.h"
#include "tests/support/standins/FailingAllocator.h"
#include "tests/support/standins/UiStateStandIn.h"

using namespace trellwick;

namespace {

// Serves as the child id passed in the menu argument of CreateWindowExA, and ParentProc filters on
// it.
const int BUTTON_ID = 21;
// Smaller than the 50 by 40 button, so pixels from 12 on, right or below, show the frame or the
// background and not an unshifted image.
const int IMAGE_SIZE = 12;
// One solid colour per image: normal, pushed, focused, disabled.
const COLORREF imageColours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220), RGB(90, 90, 90)};

// The position in imageColours becomes the image index, so SetImageIndexes(0, 1, 2, 3) maps
// normal, pushed, focused and disabled to the four colours. The caller receives the list and must
// either hand it to an owner or destroy it.
HIMAGELIST SolidImages()
{
    HIMAGELIST list = ImageList_Create(IMAGE_SIZE, IMAGE_SIZE, ILC_COLOR24, 4, 0);
    HDC screen = GetDC(NULL);
    for (COLORREF colour : imageColours) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, IMAGE_SIZE, IMAGE_SIZE);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all = {0, 0, IMAGE_SIZE, IMAGE_SIZE};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // A bitmap still selected into a device context cannot be added to an image list, so it is
        // deselected before ImageList_Add.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, bitmap, NULL);
        // ImageList_Add copies the pixels, so the bitmap remains this function's to delete.
        DeleteObject(bitmap);
    }
    ReleaseDC(NULL, screen);
    return list;
}

// Commands that reach the parent, with the time they came.
std::vector<DWORD> clickTimes;

// A button notifies its parent with WM_COMMAND, the id in the low word of wParam and the
// notification code in the high word. Other codes, such as the focus notifications of a BS_NOTIFY
// button, fall through and are not counted as clicks.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == BUTTON_ID && HIWORD(wParam) == BN_CLICKED) {
        clickTimes.push_back(GetTickCount());
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The button procedure of the common controls asks for the pointer's leave
// itself; the classic one does not. Below the object, this one keeps the
// pointer's movement from it, so that only the object can ask.
WNDPROC buttonProc;

LRESULT CALLBACK UntrackedButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE)
        return 0;
    // The value that SetWindowLongPtrA gave back may be a handle instead of a plain function
    // address, so it has to be called through CallWindowProcA.
    return CallWindowProcA(buttonProc, hwnd, msg, wParam, lParam);
}

// BM_CLICK may fail while the dialog is inactive, the platform documents:
// below the object, this one makes it fail always.
LRESULT CALLBACK InactiveButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == BM_CLICK)
        return 0;
    return CallWindowProcA(buttonProc, hwnd, msg, wParam, lParam);
}

// A parent window with one push button for a CBitmapButton to take over.
class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clickTimes.clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ParentProc;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "TrellwickButtonParent";
        // The class stays registered for the life of the process, so in later tests this call
        // fails and the first registration serves. That is why its result is not checked.
        RegisterClassA(&windowClass);
        parent = CreateWindowExA(0, "TrellwickButtonParent", "Buttons", WS_POPUP | WS_VISIBLE, 40, 40, 200, 120, NULL,
                                 NULL, GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(parent);
    }
    void TearDown() override
    {
        // The window goes first, while the object that subclasses it still exists. Tests that
        // destroyed the window themselves leave NULL here, for which DestroyWindow merely returns
        // FALSE.
        DestroyWindow(window);
        button.reset();
        DestroyWindow(parent);
    }

    // A new push button, attached to a new object with the four solid images.
    // below: a procedure between the object and the button's own, or null.
    CBitmapButton& Make(DWORD options, WNDPROC below = NULL)
    {
        DestroyWindow(window);  // the window goes before its object
        button.reset(new CBitmapButton(options, NULL));
        window = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10, 50, 40,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(BUTTON_ID)),
                                 GetModuleHandleA(NULL), NULL);
        EXPECT_TRUE(window);
        if (below)
            buttonProc =
                reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(below)));
        // Attaching after the procedure below was put in gives the order object, below,
        // buttonProc. The object therefore sees a message first, and the procedure below decides
        // what the button's own procedure still gets.
        EXPECT_TRUE(button->AttachBySubclass(window));
        // The object takes ownership of this list, so nothing in the fixture destroys it.
        button->TakeImageList(SolidImages());
        button->SetImageIndexes(0, 1, 2, 3);
        return *button;
    }

    // Dispatches what arrives for the given time; returns the WM_TIMER messages of the given id.
    int Pump(DWORD ms, UINT_PTR timerId = 0)
    {
        int timers = 0;
        // The unsigned difference to this start stays right when the tick count wraps: from
        // 0xFFFFFFF0 to 0x10 it gives 0x20, that is 32 ms.
        const DWORD start = GetTickCount();
        // The body runs before the time is tested, so even Pump(0) empties the queue once.
        do {
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                // The comparison adds 1 or 0. With the default id of 0, a caller that only wants
                // to wait can ignore the result.
                timers += msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == timerId;
                DispatchMessageA(&msg);
            }
            Sleep(1);
        } while (GetTickCount() - start < ms);
        return timers;
    }

    // Space held down: the pressed look, as the button shows it until the key comes up.
    void HoldSpace()
    {
        SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
        // A failed ASSERT returns from this helper only, so the calling test goes on after the
        // failure is recorded.
        ASSERT_TRUE(button->IsPressed());
    }

    // Prints the window over magenta, a colour none of the images has, so an unpainted pixel
    // cannot pass for an image. The default point (6, 6) is the middle of a 12 by 12 image and
    // stays inside it when a faked press shifts it by one pixel.
    COLORREF Shown(int x = IMAGE_SIZE / 2, int y = IMAGE_SIZE / 2)
    {
        return CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(x, y);
    }

    HWND parent = NULL;
    HWND window = NULL;
    std::unique_ptr<CBitmapButton> button;
};

}  // namespace

// A button of another type becomes an owner-drawn one, its other bits kept:
// ORing BS_OWNERDRAW (0xB) into a radio button's 4 would give 0xF, no
// owner-draw button at all.
TEST_F(BitmapButtonTest, ButtonOfAnyTypeBecomesOwnerDrawnKeepingItsOtherBits)
{
    // The types are values of one four-bit field, not flags to be combined, so each is tried in a
    // window of its own.
    const DWORD types[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_CHECKBOX,        BS_RADIOBUTTON, BS_3STATE,
                           BS_AUTO3STATE, BS_GROUPBOX,      BS_AUTORADIOBUTTON, BS_OWNERDRAW};
    for (DWORD type : types) {
        SCOPED_TRACE(::testing::Message() << "button type " << type);
        DestroyWindow(window);  // the window goes before its object
        // Make creates push buttons only, so the window is built by hand here to vary the type.
        button.reset(new CBitmapButton(BBO_FIT_TO_IMAGE, NULL));
        // These bits lie outside BS_TYPEMASK. BS_NOTIFY and BS_MULTILINE share the low word with
        // the type, so a careless change of the type would be most likely to lose them.
        const DWORD otherBits = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_MULTILINE;
        window = CreateWindowExA(0, "Button", "", otherBits | type, 10, 10, 50, 40, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(BUTTON_ID)), GetModuleHandleA(NULL),
                                 NULL);
        ASSERT_TRUE(window);
        ASSERT_TRUE(button->AttachBySubclass(window));
        button->PrepareWindow();
        button->TakeImageList(SolidImages());
        button->SetImageIndexes(0, 1, 2, 3);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), style & BS_TYPEMASK);
        EXPECT_EQ(otherBits, style & otherBits);
        EXPECT_EQ(imageColours[0], Shown()) << "the button draws no image of its own";
        // Detaching while the window still lives makes the restored style readable.
        button->Detach();
        // A push button is the default one as its parent says: this one, no dialog, has none.
        const DWORD givenBack = type == BS_DEFPUSHBUTTON ? BS_PUSHBUTTON : type;
        // The mask limits the comparison to the type field and the bits passed at creation, so
        // style bits the system may add do not matter.
        EXPECT_EQ(givenBack | otherBits, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & (BS_TYPEMASK | otherBits))
            << "detaching gives the type back";
    }
}

TEST_F(BitmapButtonTest, ShowsTheImageOfItsStateAndFitsItsClientAreaToIt)
{
    Make(BBO_FIT_TO_IMAGE);
    RECT client;
    // The window was created 50 by 40. A client area of 12 by 12 shows that BBO_FIT_TO_IMAGE
    // resized it, and since a client rectangle starts at 0, right and bottom are its width and
    // height.
    GetClientRect(window, &client);
    EXPECT_EQ(IMAGE_SIZE, client.right);
    EXPECT_EQ(IMAGE_SIZE, client.bottom);
    EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK);

    EXPECT_EQ(imageColours[0], Shown());
    SetFocus(window);
    EXPECT_EQ(imageColours[2], Shown());
    SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(imageColours[1], Shown()) << "Space holds the button down";
    SendMessageA(window, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(imageColours[2], Shown());
    EXPECT_EQ(1u, clickTimes.size()) << "the button's own procedure clicks on release";
    // The focus moves away before the button is disabled. With the focus still on it, the enabled
    // button at the end could be expected in its focused image, 2, instead of the normal one, 0.
    SetFocus(parent);
    EnableWindow(window, FALSE);
    EXPECT_EQ(imageColours[3], Shown());
    EnableWindow(window, TRUE);
    EXPECT_EQ(imageColours[0], Shown());
}

TEST_F(BitmapButtonTest, BackgroundIsNeverErased)
{
    Make(0);
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 60, 50);
    HGDIOBJ old = SelectObject(dc, canvas);
    ReleaseDC(NULL, screen);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT all = {0, 0, 60, 50};
    FillRect(dc, &all, magenta);
    // A nonzero answer tells the system that the background is dealt with. The test passes its own
    // device context, already filled with magenta, so anything painted by this message would show.
    EXPECT_EQ(1, SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0));
    // The point (30, 20) is inside the 50 by 40 button but outside the 12 by 12 image, where a
    // painted button face would be seen.
    EXPECT_EQ(RGB(255, 0, 255), GetPixel(dc, 30, 20)) << "the button face was painted under the picture";
    // The canvas has to leave the device context before DeleteObject, which fails on a bitmap
    // still selected.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteObject(magenta);
    DeleteDC(dc);
}

TEST_F(BitmapButtonTest, ScreenReaderHearsItsTooltipTextAndItsDefaultActionClicksItOnce)
{
    // Declared ahead of the readers in the loop, so it is destroyed after them.
    CComApartment apartment;
    const struct {
        DWORD options;
        // In the third case a BM_CLICK that gets past the object does nothing, so the default
        // action must reach the parent by some other way. The hover case covers the mode in which
        // the object handles the mouse itself.
        WNDPROC below;
    } cases[] = {{0, NULL}, {BBO_TRACK_HOVER, NULL}, {0, InactiveButtonProc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.options << (c.below ? ", BM_CLICK fails" : ""));
        clickTimes.clear();
        Make(c.options, c.below).AssignToolTipText("Kestrune");
        // Held by pointer so the test can choose when the reader lets go, which has to be after
        // the window is gone.
        std::unique_ptr<CAccessibleClient> reader(new CAccessibleClient(window));
        ASSERT_TRUE(reader->IsValid());
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, reader->Role());
        EXPECT_EQ("Kestrune", reader->Name());
        button->AssignToolTipText("Vellisker");
        EXPECT_EQ("Vellisker", reader->Name()) << "the text of the moment";

        EXPECT_EQ(S_OK, reader->DoDefaultAction());
        // Nothing has been dispatched yet, so a click recorded here would have run inside the
        // reader's call and kept it waiting for whatever the parent does.
        EXPECT_TRUE(clickTimes.empty()) << "the click comes after the call returns";
        MSG msg;
        // The queue is emptied once, without waiting, so the click must already be posted when
        // DoDefaultAction returns. Exactly one click is accepted, which also rules out a second
        // one from a fallback.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(1u, clickTimes.size());

        // The reader outlives the window on purpose. The proxy has to stay alive for it, yet
        // answer RPC_E_DISCONNECTED instead of reaching for a window or button that is gone.
        DestroyWindow(window);
        // Cleared so that the next Make or TearDown does not destroy a stale handle, which the
        // system may have given to another window.
        window = NULL;
        EXPECT_EQ(1, CAccessibleProxy::LiveCount()) << "held by the reader only";
        EXPECT_EQ("<none>", reader->Name());
        EXPECT_EQ(RPC_E_DISCONNECTED, reader->last);
        reader.reset();
        EXPECT_EQ(0, CAccessibleProxy::LiveCount());
    }
}

TEST_F(BitmapButtonTest, ATooltipTextReplacesTheOneBeforeBeforeAndAfterTheTooltipIsMade)
{
    // A text set before the tooltip exists has to wait in the button, while a later one has to
    // reach the tool already made. The two rounds take these two paths.
    for (bool madeBetween : {false, true}) {
        SCOPED_TRACE(madeBetween ? "the tooltip made between the two texts" : "both before the tooltip is made");
        Make(0).AssignToolTipText("Kestrune");
        if (madeBetween)
            SendMessageA(window, WM_MOUSEMOVE, 0, 0);
        button->AssignToolTipText("Vellisker");
        // A mouse move makes the tooltip if there is none yet. In the round that already made one,
        // this second move must not add another tool, hence the count of 1 below.
        SendMessageA(window, WM_MOUSEMOVE, 0, 0);
        const HWND tip = button->ToolTip().Window();
        ASSERT_TRUE(IsWindow(tip));
        EXPECT_EQ(1, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)) << "one tool for the button";

        // What the pointer brings up over the button.
        SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ArriveAt(CentreOf(window));
        // Waits up to 30 times 100 ms, about 3 seconds, because the tooltip shows only after a
        // delay of its own, and stops as soon as it is visible.
        for (int i = 0; i < 30 && !IsWindowVisible(tip); ++i)
            Pump(100);
        ASSERT_TRUE(IsWindowVisible(tip)) << "no tooltip showed";
        EXPECT_EQ("Vellisker", TextOf(tip));
        // The next round's button appears at the same place, so the pointer is parked in the far
        // corner of the screen, where it cannot bring up that tooltip early.
        MovePointer(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
        Pump(100);
    }
}

TEST_F(BitmapButtonTest, ScreenReadersAreToldOfItsNameAndEachChangeOfItsState)
{
    // The pointer away: the button is hot under it in either mode, a change of its own.
    ArriveAt(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    CComApartment apartment;
    CWinEventListener listener(GetCurrentProcessId());
    ASSERT_TRUE(listener.IsListening());
    const DWORD NAME = EVENT_OBJECT_NAMECHANGE, STATE = EVENT_OBJECT_STATECHANGE;
    struct Case {
        const char* what;
        DWORD options;
        // A plain function pointer, so the lambdas cannot capture anything and get the window and
        // the object of their round as arguments.
        void (*act)(HWND window, CBitmapButton& button);
        // The exact sequence expected from the button's window: a repeated event fails the case as
        // much as a missing one, and an empty list means silence.
        std::vector<DWORD> events;
        long pressedOrHot;  // the state bits a reader finds afterwards
    } cases[] = {
        {"a new tooltip text", 0, [](HWND, CBitmapButton& b) { b.AssignToolTipText("Vellisker"); }, {NAME}, 0},
        {"no tooltip text", 0, [](HWND, CBitmapButton& b) { b.AssignToolTipText(NULL); }, {NAME}, 0},
        {"disabled", 0, [](HWND w, CBitmapButton&) { EnableWindow(w, FALSE); }, {STATE}, 0},
        {"held down by Space", 0, [](HWND w, CBitmapButton&) { SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0); }, {STATE},
         STATE_SYSTEM_PRESSED},
        {"Space held and let go", 0,
         [](HWND w, CBitmapButton&) {
             // Down and up are two changes of state, so two events are expected although the
             // button ends as it began.
             SendMessageA(w, WM_KEYDOWN, VK_SPACE, 0);
             SendMessageA(w, WM_KEYUP, VK_SPACE, 0);
         },
         {STATE, STATE}, 0},
        {"another key", 0, [](HWND w, CBitmapButton&) { SendMessageA(w, WM_KEYDOWN, 'K', 0); }, {}, 0},
        {"hovered in hover mode", BBO_TRACK_HOVER,
         [](HWND w, CBitmapButton&) { SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2)); }, {STATE},
         STATE_SYSTEM_HOTTRACKED},
        {"pressed in hover mode", BBO_TRACK_HOVER,
         [](HWND w, CBitmapButton&) {
             // The move makes the button hot before the press, which separates the two state
             // events. The press alone would leave it open which change each of them reports.
             SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
             SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
         },
         {STATE, STATE}, STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.options).AssignToolTipText("Kestrune");
        CAccessibleClient reader(window);
        ASSERT_TRUE(reader.IsValid());
        // Lets the events of creating the window, attaching and setting the first text arrive,
        // then drops them, so only those caused by act are compared.
        listener.Pump(50);
        listener.Clear();
        c.act(window, *button);
        listener.Pump(100);
        EXPECT_EQ(c.events, listener.EventsOf(window));
        // Other state bits, such as focusable or unavailable, vary between the cases, so the mask
        // leaves just the two under test.
        EXPECT_EQ(c.pressedOrHot, reader.State() & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED));
        // Some cases end with the button held and the mouse captured. The capture is given up only
        // after the state was read, since losing it ends the press.
        ReleaseCapture();
    }
}

TEST_F(BitmapButtonTest, FramesAndTheFakedPressFollowTheEdgeOptions)
{
    struct Case {
        DWORD options;
        // With -1 the button has no pushed image and must fake the press with its normal one.
        int pushedImage;
        bool pressed;
        COLORREF atOneOne;  // inside a thin frame the image shows at (1, 1)
        COLORREF atCentreOffset;
    };
    const COLORREF normal = imageColours[0];
    const Case cases[] = {
        {BBO_EDGE_THIN, 1, false, normal, normal},
        {BBO_EDGE_THIN | BBO_EDGE_THICK, 1, false, normal, normal},  // thin wins
        {BBO_EDGE_THIN, -1, true, normal, normal},                   // normal image, one pixel down and right
        {BBO_EDGE_THIN, 1, true, imageColours[1], imageColours[1]},  // a pushed image of its own stays put
        {0, -1, true, normal, normal},                               // no frame: no offset either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "options " << c.options << ", pushed image " << c.pushedImage);
        CBitmapButton& button = Make(c.options);
        button.SetImageIndexes(0, c.pushedImage, 2, 3);
        if (c.pressed)
            HoldSpace();
        CPixels shown = CPixels::OfPrintClient(window, RGB(255, 0, 255));
        EXPECT_EQ(c.atOneOne, shown.At(1, 1));
        if (c.pressed && c.pushedImage != -1) {
            // An unshifted image covers 0 to 11 in both directions, so (12, 10) is background.
            // Shifted by one pixel it covers 1 to 12 and reaches that point, which is what the
            // next branch expects.
            EXPECT_EQ(RGB(255, 0, 255), shown.At(IMAGE_SIZE, IMAGE_SIZE - 2)) << "the pushed image moved";
        } else if (c.pressed && c.options) {
            EXPECT_NE(normal, shown.At(0, 0)) << "the sunken frame";
            EXPECT_EQ(normal, shown.At(IMAGE_SIZE, IMAGE_SIZE - 2)) << "the image shifted right";
        } else if (c.pressed) {
            // Without a frame there is nothing to sink into, so the image still starts at (0, 0)
            // although the button is pressed.
            EXPECT_EQ(normal, shown.At(0, 0));
        }
    }

    Make(BBO_EDGE_THICK);
    // A thin frame leaves (1, 1) to the image. Under a thick one that pixel belongs to the second
    // line.
    EXPECT_NE(normal, CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(1, 1)) << "a two-line frame";

    // The frame's left line, below the image: light while raised, dark while sunken.
    struct Edge {
        DWORD options;
        bool pressed;
        int colour;
    } edges[] = {
        {BBO_EDGE_THIN, false, COLOR_BTNHIGHLIGHT},
        {BBO_EDGE_THIN, true, COLOR_BTNSHADOW},
        {BBO_EDGE_THICK, false, COLOR_3DLIGHT},
        {BBO_EDGE_THICK, true, COLOR_BTNSHADOW},
    };
    for (const Edge& e : edges) {
        Make(e.options);
        if (e.pressed)
            HoldSpace();
        // At x = 0 the outermost line is read, and y = 30 is well below the 12 pixel image, so
        // only the frame can have coloured this pixel.
        EXPECT_EQ(GetSysColor(e.colour), CPixels::OfPrintClient(window, RGB(255, 0, 255)).At(0, 30))
            << "options " << e.options << (e.pressed ? ", pressed" : "");
    }
}

TEST_F(BitmapButtonTest, HoverModeIgnoresSpaceAndFramesOnlyUnderThePointer)
{
    CBitmapButton& button = Make(BBO_TRACK_HOVER | BBO_EDGE_THIN);
    SetFocus(window);
    // Space would press a button in the ordinary mode. Here neither the press on the way down nor
    // a click on the way up may happen.
    SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(button.IsPressed());
    SendMessageA(window, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(clickTimes.empty());
    // The button has the focus, yet the normal image is expected: in hover mode image 2 stands for
    // the pointer being over the button, as the next checks show, and not for the focus.
    EXPECT_EQ(imageColours[0], Shown(0, 0)) << "no frame while the pointer is elsewhere";

    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(button.IsHovering());
    EXPECT_EQ(imageColours[2], Shown());
    EXPECT_NE(imageColours[2], Shown(0, 0)) << "the frame shows while hovering";
    // Sent by hand, because the move before it was also only a message and the real pointer may be
    // anywhere.
    SendMessageA(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(button.IsHovering());

    // A click in hover mode is the button's own: press and release inside.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(window, GetCapture());
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(1u, clickTimes.size());
    EXPECT_NE(window, GetCapture());
}

namespace {

// The periods the button asks of its timers, in the order asked.
std::vector<UINT> askedPeriods;
// Has to be set before a button asks for a timer, since RecordingSetTimer calls through it without
// a check.
UINT_PTR(WINAPI* originalSetTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = NULL;

UINT_PTR WINAPI RecordingSetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC procedure)
{
    // Only records and passes the call on, so the real timers keep running and the clicks can be
    // counted against real ticks.
    askedPeriods.push_back(period);
    return originalSetTimer(window, id, period, procedure);
}

}  // namespace

// Held down, the button asks for the keyboard's delay and then its repeat
// rate, and clicks at each tick while pressed. The ticks themselves are the
// platform's: on a loaded machine they come late but never early, so the
// clicks are counted against the ticks and timed only from below.
TEST_F(BitmapButtonTest, HeldDownItClicksAfterTheKeyboardDelayAndThenAtTheRepeatRate)
{
    // The user's own settings are kept to be put back at the end. The final 0 in these calls means
    // that a change is neither written to the user profile nor broadcast to other windows.
    UINT delay = 0, speed = 0;
    SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    CImportHook<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)> hook("user32.dll", "SetTimer", RecordingSetTimer);
    ASSERT_TRUE(hook.IsHooked());
    originalSetTimer = hook.original;
    // first and period are the milliseconds expected for the two settings, and held is long enough
    // for at least two ticks. For {0, 0} the ticks are due at 250, 650 and 1050 ms, within the
    // 1150 held. For {1, 31} the first is due at 500 and further ones every 29 until 900.
    struct Case { UINT delay; UINT speed; DWORD first; DWORD period; DWORD held; };
    const Case cases[] = {{1, 31, 500, 29, 900}, {0, 0, 250, 400, 1150}};
    for (const Case& c : cases) {
        SystemParametersInfoA(SPI_SETKEYBOARDDELAY, c.delay, NULL, 0);
        SystemParametersInfoA(SPI_SETKEYBOARDSPEED, c.speed, NULL, 0);
        clickTimes.clear();
        Make(BBO_REPEAT_CLICKS);
        // The real pointer rests on the button: a held button follows it, and
        // the platform may report it at any time.
        RECT frame;
        GetWindowRect(window, &frame);
        ArriveAt(POINT{frame.left + 3, frame.top + 3});
        Pump(50);
        // Cleared after the pointer has settled, so that entry 0 is the delay asked for by the
        // press and entry 1 the repeat rate that replaces it.
        askedPeriods.clear();
        const DWORD pressedAt = GetTickCount();
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        size_t ticks = 0;
        while (GetTickCount() - pressedAt < c.held) {
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                // The tick is counted as it leaves the queue, and its click is recorded during the
                // dispatch that follows, so both counts cover the same ticks when the loop ends.
                ticks += msg.message == WM_TIMER && msg.hwnd == window;
                DispatchMessageA(&msg);
            }
            Sleep(1);
        }
        // Taken before the button is released, because the release adds a click that belongs to no
        // tick.
        const size_t heldClicks = clickTimes.size();
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        // The first repeat tick after the release stops the timer.
        Pump(c.period + 100);
        // Pump counts WM_TIMER messages with the id 1001. Over three more periods none may come,
        // while the pump before it left room for the one tick that stops the timer.
        EXPECT_EQ(0, Pump(3 * c.period + 100, 1001)) << "the repeat timer still runs after the release";

        ASSERT_GE(askedPeriods.size(), 2u) << "speed " << c.speed;
        EXPECT_EQ(c.first, askedPeriods[0]) << "delay " << c.delay;
        EXPECT_EQ(c.period, askedPeriods[1]) << "speed " << c.speed;
        EXPECT_EQ(ticks, heldClicks) << "one click at each tick while held, speed " << c.speed;
        // The last click is the release's own.
        ASSERT_EQ(heldClicks + 1, clickTimes.size());
        // Two clicks are the least that have an interval between them. Below, the size less one is
        // a divisor, which would be 0 with a single click.
        ASSERT_GE(heldClicks, 2u) << "delay " << c.delay << ", speed " << c.speed;
        // The release's click follows no tick, so it would distort the average.
        clickTimes.pop_back();
        // The allowance of 20 ms here and 15 ms below covers the coarse steps of GetTickCount,
        // which commonly advances by 10 to 16 ms at a time. There is no upper bound, as late ticks
        // are accepted.
        EXPECT_GE(clickTimes[0] - pressedAt, c.first - 20) << "speed " << c.speed;
        const DWORD average = (clickTimes.back() - clickTimes[0]) / (clickTimes.size() - 1);
        EXPECT_GE(average, c.period - 15) << "speed " << c.speed;
    }
    SystemParametersInfoA(SPI_SETKEYBOARDDELAY, delay, NULL, 0);
    SystemParametersInfoA(SPI_SETKEYBOARDSPEED, speed, NULL, 0);
}

TEST_F(BitmapButtonTest, ReleaseOrALostCaptureEndsThePressAndOnlyAReleaseInsideClicks)
{
    // The button is 50 pixels wide, so x = 300 is clearly outside. A captured mouse still reports
    // such points to it.
    const LPARAM inside = MAKELPARAM(3, 3), outside = MAKELPARAM(300, 3);
    enum Step { DOWN_IN, DOUBLE_IN, MOVE_OUT, MOVE_IN, UP_IN, UP_OUT, CAPTURE_TAKEN };
    const size_t ANY = static_cast<size_t>(-1);  // the platform's to decide
    struct Case {
        const char* name;
        DWORD options;
        std::vector<Step> steps;
        size_t clicks;
    };
    const Case cases[] = {
        {"release inside", 0, {DOWN_IN, UP_IN}, 1},
        {"release outside", 0, {DOWN_IN, MOVE_OUT, UP_OUT}, 0},
        {"capture taken while held", 0, {DOWN_IN, CAPTURE_TAKEN}, 0},
        {"double click", 0, {DOWN_IN, UP_IN, DOUBLE_IN, UP_IN}, ANY},
        {"hover mode, release inside", BBO_TRACK_HOVER, {DOWN_IN, UP_IN}, 1},
        {"hover mode, release outside", BBO_TRACK_HOVER, {DOWN_IN, MOVE_OUT, UP_OUT}, 0},
        {"hover mode, out and back in", BBO_TRACK_HOVER, {DOWN_IN, MOVE_OUT, MOVE_IN, UP_IN}, 1},
        {"hover mode, capture taken while held", BBO_TRACK_HOVER, {DOWN_IN, CAPTURE_TAKEN}, 0},
        {"hover mode, double click", BBO_TRACK_HOVER, {DOWN_IN, UP_IN, DOUBLE_IN, UP_IN}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickTimes.clear();
        CBitmapButton& button = Make(c.options);
        // Starting with the focus on the parent makes it visible whether a press moved it.
        SetFocus(parent);
        const bool hover = (c.options & BBO_TRACK_HOVER) != 0;
        for (Step step : c.steps) {
            if (step == DOWN_IN || step == DOUBLE_IN) {
                SendMessageA(window, step == DOWN_IN ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
                // Asked after a double click's second press too: it must look and capture like a
                // first press, or a fast second click would seem dead.
                EXPECT_EQ(imageColours[1], Shown()) << "held inside: the pushed image";
                EXPECT_EQ(window, GetCapture());
                EXPECT_EQ(hover ? parent : window, GetFocus()) << "only the platform's own press takes the focus";
            } else if (step == MOVE_OUT || step == MOVE_IN) {
                SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, step == MOVE_IN ? inside : outside);
                // While the mouse is held, leaving the button lifts the press and coming back
                // restores it, without any new button message.
                EXPECT_EQ(step == MOVE_IN, button.IsPressed() != 0);
            } else if (step == CAPTURE_TAKEN) {
                // Taking the capture for another window makes the system tell the button that it
                // lost it. No release follows, so the press has to end with that message alone.
                SetCapture(parent);
            } else {
                SendMessageA(window, WM_LBUTTONUP, 0, step == UP_IN ? inside : outside);
            }
        }
        EXPECT_FALSE(button.IsPressed());
        EXPECT_NE(imageColours[1], Shown()) << "still shown pushed";
        EXPECT_NE(window, GetCapture());
        if (c.clicks != ANY) {
            EXPECT_EQ(c.clicks, clickTimes.size());
        }
        // After a CAPTURE_TAKEN step the parent still holds the capture, which must not carry over
        // into the next case.
        ReleaseCapture();
    }
}

TEST_F(BitmapButtonTest, FocusRectangleOnlyWithAFrameAndNotInHoverMode)
{
    struct Case {
        DWORD options;
        bool focused;
        bool focusRectangle;
    };
    const Case cases[] = {
        {BBO_EDGE_THIN, true, true},   {BBO_EDGE_THICK, true, true},   {BBO_EDGE_THIN, false, false},
        {0, true, false},              {BBO_TRACK_HOVER | BBO_EDGE_THIN, true, false},
    };
    const COLORREF background = RGB(255, 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "options " << c.options << (c.focused ? ", focused" : ""));
        Make(c.options);
        if (c.focused)
            SetFocus(window);
        else
            SetFocus(parent);
        // The dotted rectangle lies two edges in from the client's border; on
        // its top line every pixel is the image or the background unless it is drawn.
        const int inset = 2 * GetSystemMetrics(SM_CYEDGE);
        RECT client;
        GetClientRect(window, &client);
        CPixels shown = CPixels::OfPrintClient(window, background);
        int dotted = 0;
        for (int x = inset + 1; x < client.right - inset - 1; ++x) {
            const COLORREF pixel = shown.At(x, inset);
            // Both image colours are excluded, because the upper left part of the row crosses the
            // image, whose colour depends on the focus. What remains can only be the dotted line.
            dotted += pixel != background && pixel != imageColours[0] && pixel != imageColours[2];
        }
        if (c.focusRectangle)
            EXPECT_GT(dotted, 5);
        else
            EXPECT_EQ(0, dotted);
    }
}

// Hidden focus cues, as Windows has them until the keyboard is used, hide
// the dotted rectangle; showing them again repaints it at once.
TEST_F(BitmapButtonTest, FocusRectangleWaitsForTheKeyboard)
{
    CUiStateStandIn cues;
    ASSERT_TRUE(cues.IsReady());
    DestroyWindow(window);  // the window goes before its object
    button.reset(new CBitmapButton(BBO_EDGE_THIN, NULL));
    window = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10, 50, 40,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(BUTTON_ID)), GetModuleHandleA(NULL),
                             NULL);
    // Comes between creating the window and attaching the object, so the button already finds the
    // cues hidden when it is attached. Make does both in one go and so cannot be used.
    ASSERT_TRUE(cues.Serve(window, UISF_HIDEFOCUS));
    SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(button->AttachBySubclass(window));
    button->TakeImageList(SolidImages());
    button->SetImageIndexes(0, 1, 2, 3);
    SetFocus(window);
    Pump(50);
    // The dotted line lies two edges in from the border, as in the test above.
    const int inset = 2 * GetSystemMetrics(SM_CYEDGE);
    RECT client;
    GetClientRect(window, &client);
    const RECT line = {inset + 1, inset, client.right - inset - 1, inset + 1};
    const COLORREF background = RGB(255, 0, 255);
    // Takes a fresh picture on every call, so the same count serves before and after the cues
    // change. The button has the focus here, so image 2 is the only image colour to leave out.
    const auto dotted = [&] {
        const CPixels shown = CPixels::OfPrintClient(window, background);
        int count = 0;
        for (int x = line.left; x < line.right; ++x)
            count += shown.At(x, inset) != background && shown.At(x, inset) != imageColours[2];
        return count;
    };
    // Reads the real screen in a strip one pixel high along the dotted line. A printed picture is
    // drawn on request and would look right even if the window itself had not been repainted.
    const auto onScreen = [&] {
        RECT area = ScreenRectOfClient(window);
        area.top += inset;
        area.bottom = area.top + 1;
        return CPixels::OfScreen(area);
    };
    EXPECT_EQ(0, dotted()) << "a focus rectangle before the keyboard was used";
    const CPixels hidden = onScreen();
    CUiStateStandIn::Update(window, UIS_CLEAR, UISF_HIDEFOCUS);
    // No update rectangle left means that the repaint was already done when Update returned, not
    // merely queued.
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "not painted at once";
    Pump(100);
    EXPECT_GT(dotted(), 5) << "no focus rectangle once the keyboard was used";
    EXPECT_FALSE(onScreen() == hidden) << "the screen kept the old look";
    DestroyWindow(window);
    window = NULL;
}

TEST_F(BitmapButtonTest, HoverFrameGoesWhenThePointerLeaves)
{
    // The procedure below withholds mouse moves from the button's own procedure, so a leave
    // message can come only because the object asked for it.
    CBitmapButton& button = Make(BBO_TRACK_HOVER | BBO_EDGE_THIN, UntrackedButtonProc);
    SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(50);
    RECT frame;
    GetWindowRect(window, &frame);
    ArriveAt(POINT{frame.left + 4, frame.top + 4});
    Pump(200);
    ASSERT_TRUE(button.IsHovering()) << "the pointer never reached the button";
    EXPECT_NE(imageColours[2], Shown(0, 0)) << "the frame shows while hovering";
    // The button's right edge is at 40 + 10 + 50 = 100 on the screen and the parent's at 240, so
    // 140 is off the button but inside the parent.
    ArriveAt(POINT{frame.right + 40, frame.top + 4});  // still over the parent
    Pump(600);
    EXPECT_FALSE(button.IsHovering()) << "the button never heard that the pointer left";
    EXPECT_EQ(imageColours[0], Shown(0, 0)) << "the frame stays after the pointer left";
    // Away from where the next test's windows appear.
    MovePointer(POINT{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
}

TEST(BitmapButton, RepeatPeriodsFollowTheKeyboardSettingsOrFallBack)
{
    // read says whether the keyboard setting could be read. If not, both periods are expected to
    // be 250 whatever setting holds.
    struct Case { bool read; UINT setting; UINT first; UINT repeat; };
    // The expected delays equal 250 * (setting + 1), so 3 gives 1000. The repeat periods equal
    // 2000 / (2 * setting + 5) in whole milliseconds: 0 gives 400, 3 gives 2000 / 11 = 181 and 31
    // gives 2000 / 67 = 29.
    const Case cases[] = {
        {true, 0, 250, 400}, {true, 1, 500, 285}, {true, 3, 1000, 181}, {true, 31, 8000, 29}, {false, 31, 250, 250},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.first, FirstRepeatPeriod(c.read, c.setting)) << c.setting << (c.read ? "" : " unread");
        EXPECT_EQ(c.repeat, RepeatPeriod(c.read, c.setting)) << c.setting << (c.read ? "" : " unread");
    }
}

TEST(BitmapButton, DestroysOnlyTheListsItTookWhenTheyAreReplacedOrItGoes)
{
    ASSERT_TRUE(InstallResourceCounter());
    // Counts are compared with this starting value, so image lists that already exist in the
    // process do not matter.
    const long before = LiveResources().imageLists;
    HIMAGELIST mine = SolidImages();
    {
        CBitmapButton button(0, SolidImages());
        button.TakeImageList(SolidImages());
        // Three lists were made so far: mine and two given to the button. Of these, mine and the
        // second one are left.
        EXPECT_EQ(before + 2, LiveResources().imageLists) << "the list it took first went when another replaced it";
        button.ShareImageList(mine);
        EXPECT_EQ(before + 1, LiveResources().imageLists) << "the one it took went, the shared one stays";
        EXPECT_EQ(mine, button.ImageList());
        // Here the shared list is the one replaced, and it must survive that. The new list is then
        // destroyed along with the button at the end of the block.
        button.TakeImageList(SolidImages());
    }
    EXPECT_EQ(before + 1, LiveResources().imageLists) << "the last one it took went with it";
    // The count alone could hide that the wrong list was destroyed, so mine is also asked for its
    // images.
    EXPECT_EQ(4, ImageList_GetImageCount(mine));
    ImageList_Destroy(mine);
    EXPECT_EQ(before, LiveResources().imageLists);
}

TEST(BitmapButton, SharedImageListOutlivesTheButtonAndAFailedCopyLeavesNoText)
{
    HIMAGELIST list = SolidImages();
    {
        CBitmapButton button(BBO_SHARED_IMAGELIST, list);
        ASSERT_TRUE(button.AssignToolTipText("Tip"));
        // Created after the first text was stored, so that only the second copy fails.
        CFailingAllocator failing;
        EXPECT_FALSE(button.AssignToolTipText("Another"));
        // The earlier text must not linger after a failed replacement: the button ends with no
        // text at all instead of one the caller meant to replace.
        EXPECT_EQ(nullptr, button.ToolTipText());
    }
    // The button is gone by now. A list that still reports its four images was not destroyed with
    // it, which is what BBO_SHARED_IMAGELIST has to ensure.
    EXPECT_EQ(4, ImageList_GetImageCount(list));
    ImageList_Destroy(list);
}
