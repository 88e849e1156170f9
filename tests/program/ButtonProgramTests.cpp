#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/readers/AccessibleClient.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/readers/ThemedLook.h"
#include "tests/support/readers/WinEventListener.h"

namespace {

// Which of the bitmap button's four pictures a pixel of its top-left corner
// shows: the pushed one has a blue frame, the focused one a light frame, the
// disabled one is grey, the normal one is the photograph in colour.
enum Shown { NORMAL, PUSHED, FOCUSED, DISABLED };

Shown Classify(COLORREF corner, COLORREF middle)
{
    const int r = GetRValue(corner), g = GetGValue(corner), b = GetBValue(corner);
    if (b > r + 80 && b > g + 40)
        return PUSHED;
    if (r > 210 && g > 210 && b > 210)
        return FOCUSED;
    const int mr = GetRValue(middle), mg = GetGValue(middle), mb = GetBValue(middle);
    if (abs(mr - mg) < 8 && abs(mg - mb) < 8)
        return DISABLED;
    return NORMAL;
}

const char* const shownNames[] = {"normal", "pushed", "focused", "disabled"};

int ColourDistance(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b));
}

// Whether the dotted focus rectangle runs along the top of the theme's face:
// every other pixel of that line is inverted, so that, the picture or ground
// being much alike from one line to the next, its inverse is nearer the pixel
// below it than itself.
bool HasFocusRectangle(const CPixels& button)
{
    const RECT client = {0, 0, button.width, button.height};
    const RECT face = ButtonFace(client);
    int dots = 0;
    for (int x = face.left; x < face.right; ++x) {
        const COLORREF here = button.At(x, face.top), below = button.At(x, face.top + 1);
        const COLORREF inverse = RGB(255 - GetRValue(here), 255 - GetGValue(here), 255 - GetBValue(here));
        dots += ColourDistance(inverse, below) < ColourDistance(here, below);
    }
    return dots > (face.right - face.left) / 3;
}

// With the visual style on, the theme draws the state round the plain
// picture, which is the grey one while the button is disabled.
const char* ThemedShown(const CPixels& button)
{
    const COLORREF middle = button.At(button.width / 2, button.height / 2);
    const int r = GetRValue(middle), g = GetGValue(middle), b = GetBValue(middle);
    if (abs(r - g) < 8 && abs(g - b) < 8)
        return ThemeDrewState(button, PBS_DISABLED) ? "disabled" : "the grey picture in another state";
    if (ThemeDrewState(button, PBS_PRESSED))
        return "pushed";
    // Only the dialog's default button has the default look: the focus shows
    // by its dotted rectangle round the face, the button normal or hot.
    if (ThemeDrewState(button, PBS_NORMAL) || ThemeDrewState(button, PBS_HOT))
        return HasFocusRectangle(button) ? "focused" : "normal";
    return "not a state of the theme";
}

// The program, started and in the foreground, with its two image buttons.
class ImageButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
        pictureButton = GetDlgItem(dialog, IDC_PICTURE_BUTTON);
        bitmapButton = GetDlgItem(dialog, IDC_BITMAP_BUTTON);
    }
    void TearDown() override
    {
        if (program.IsRunning()) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            EXPECT_EQ(2, program.WaitForExit());
        }
    }

    // What the bitmap button shows once the program has painted.
    std::string BitmapButtonShows()
    {
        Sleep(300);
        CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(bitmapButton));
        if (OnThemedDesktop())
            return ThemedShown(pixels);
        return shownNames[Classify(pixels.At(0, 0), pixels.At(40, 40))];
    }
    COLORREF PicturePixel(int x, int y)
    {
        Sleep(300);
        // In the button's own coordinates, which run from the right when it is mirrored.
        CPixels pixels = CPixels::OfScreen(ScreenRectOfClient(pictureButton));
        return pixels.At(CurrentTestLanguage().rightToLeft ? pixels.width - 1 - x - MirroredDrawShift(pictureButton) : x, y);
    }

    CProgram program;
    HWND dialog = NULL, pictureButton = NULL, bitmapButton = NULL;
};

const COLORREF BLUE_GROUND = RGB(0, 0, 255);
const COLORREF RED_GROUND = RGB(255, 0, 0);

}  // namespace

TEST_F(ImageButtons, BitmapButtonFitsItsPicturesAndShowsItsTip)
{
    RECT client;
    GetClientRect(bitmapButton, &client);
    EXPECT_EQ(81, client.right);
    EXPECT_EQ(81, client.bottom);
    EXPECT_EQ("normal", BitmapButtonShows());

    ArriveAt(CentreOf(bitmapButton));
    HWND tip = NULL;
    for (int i = 0; i < 30 && !tip; ++i) {
        Sleep(100);
        tip = VisibleToolTipOf(program);
    }
    ASSERT_TRUE(tip) << "no tooltip showed";
    EXPECT_EQ(CurrentTestLanguage().bitmapTip, TextOf(tip));
}

TEST_F(ImageButtons, PressedLookFollowsThePointerAndSpaceHoldsItDown)
{
    PressLeftButton(CentreOf(bitmapButton));
    EXPECT_EQ("pushed", BitmapButtonShows());
    RECT frame;
    GetWindowRect(bitmapButton, &frame);
    POINT outside = {frame.right + 30, (frame.top + frame.bottom) / 2};
    // Each move from a pixel away, so that a move lost under load is not the end of it.
    ArriveAt(outside);
    EXPECT_EQ("focused", BitmapButtonShows()) << "held outside: the focus picture";
    ArriveAt(CentreOf(bitmapButton));
    EXPECT_EQ("pushed", BitmapButtonShows());
    ArriveAt(outside);
    ReleaseLeftButton();
    EXPECT_EQ("focused", BitmapButtonShows());
    PressLeftButton(CentreOf(bitmapButton));
    EXPECT_EQ("pushed", BitmapButtonShows());
    ReleaseLeftButton();
    EXPECT_EQ("focused", BitmapButtonShows()) << "released inside: the press ends with the capture";

    KeyDown(VK_SPACE);
    EXPECT_EQ("pushed", BitmapButtonShows());
    KeyUp(VK_SPACE);
    EXPECT_EQ("focused", BitmapButtonShows());
    EXPECT_TRUE(IsWindowEnabled(bitmapButton));
}

TEST_F(ImageButtons, PictureButtonDrawsOnItsGroundAndTogglesTheBitmapButton)
{
    RECT client;
    GetClientRect(pictureButton, &client);
    ASSERT_GT(client.right, 82);
    ASSERT_GT(client.bottom, 82);
    // Inside the theme's edge with the visual style on; the whole button without.
    const RECT face = ButtonFace(client);
    if (OnThemedDesktop()) {
        EXPECT_NE(BLUE_GROUND, PicturePixel(face.right, face.bottom)) << "the theme's edge";
    }
    EXPECT_EQ(BLUE_GROUND, PicturePixel(face.right - 2, face.bottom - 2)) << "beyond the picture";
    const COLORREF corner = PicturePixel(face.left, face.top);
    const COLORREF inner = PicturePixel(face.left + 1, face.top + 1);  // inside a focus rectangle's line
    EXPECT_NE(BLUE_GROUND, corner);

    Click(CentreOf(pictureButton));
    // Beside the themed look's focus rectangle, which a mirrored DC may draw a pixel aside.
    const COLORREF focusedGround[2] = {PicturePixel(face.right - 2, face.bottom - 2),
                                       PicturePixel(face.right - 3, face.bottom - 2)};
    EXPECT_TRUE(focusedGround[0] == RED_GROUND || focusedGround[1] == RED_GROUND) << "focused";
    EXPECT_FALSE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ("disabled", BitmapButtonShows());

    PressLeftButton(CentreOf(pictureButton));
    // Between the dots of the themed look's focus rectangle, whose phase a mirrored DC may turn.
    const COLORREF edge[2] = {PicturePixel(face.left, face.top + 1), PicturePixel(face.left, face.top + 2)};
    EXPECT_TRUE(edge[0] == RED_GROUND || edge[1] == RED_GROUND)
        << "pushed: the picture moves one pixel away from the corner";
    EXPECT_EQ(corner, PicturePixel(face.left + 1, face.top + 1));
    ReleaseLeftButton();
    EXPECT_TRUE(IsWindowEnabled(bitmapButton)) << "the second click enables it again";
    EXPECT_EQ("normal", BitmapButtonShows());
    EXPECT_EQ(inner, PicturePixel(face.left + 1, face.top + 1));

    PressKey(VK_TAB);  // the focus moves on: blue again
    EXPECT_EQ(BLUE_GROUND, PicturePixel(face.right - 2, face.bottom - 2));
}

// With the visual style on, only OK, the dialog's default button, has the
// default look: a focused image button is drawn normal, with the focus
// rectangle; and the bitmap button is hot under the pointer.
TEST_F(ImageButtons, FocusedImageButtonsAreDrawnNormalWithAFocusRectangleAndOkDefaulted)
{
    if (!OnThemedDesktop())
        GTEST_SKIP() << "needs a themed desktop (TRELLWICK_TEST_DESKTOP=themed)";
    RECT frame;
    GetWindowRect(dialog, &frame);
    ArriveAt(POINT{frame.right + 30, frame.top + 30});  // nothing hot
    const HWND ok = GetDlgItem(dialog, IDOK);
    for (HWND button : {bitmapButton, pictureButton}) {
        SCOPED_TRACE(button == bitmapButton ? "the bitmap button" : "the picture button");
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
        Sleep(300);
        const CPixels shown = CPixels::OfScreen(ScreenRectOfClient(button));
        // The picture button fills its ground over a mirrored edge's inner line under Wine.
        const auto drew = button == pictureButton && CurrentTestLanguage().rightToLeft ? ThemeDrewStateAtTop
                                                                                        : ThemeDrewState;
        EXPECT_TRUE(drew(shown, PBS_NORMAL)) << "normal, not defaulted";
        EXPECT_FALSE(drew(shown, PBS_DEFAULTED));
        EXPECT_TRUE(HasFocusRectangle(shown)) << "the focus rectangle round the face";
        EXPECT_TRUE(ThemeDrewState(CPixels::OfScreen(ScreenRectOfClient(ok)), PBS_DEFAULTED)) << "OK defaulted";
    }
    // Hot under the pointer, as version 6 buttons are, in hover mode or not.
    ArriveAt(CentreOf(bitmapButton));
    Sleep(300);
    EXPECT_TRUE(ThemeDrewState(CPixels::OfScreen(ScreenRectOfClient(bitmapButton)), PBS_HOT)) << "the bitmap button hot";
}

TEST_F(ImageButtons, ScreenReaderHearsNamedPushButtonsThatItsDefaultActionClicks)
{
    CComApartment apartment;
    CAccessibleClient picture(pictureButton), bitmap(bitmapButton);
    ASSERT_TRUE(picture.IsValid());
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(CurrentTestLanguage().ownerDrawName, picture.Name()) << "the label before it, without its colon";
    EXPECT_EQ(CurrentTestLanguage().bitmapTip, bitmap.Name()) << "its tooltip";
    for (CAccessibleClient* button : {&picture, &bitmap}) {
        EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, button->Role());
        EXPECT_EQ("Press", button->DefaultAction());
        EXPECT_FALSE(button->State() & STATE_SYSTEM_UNAVAILABLE);
    }

    // The picture button's action is its click: it disables the bitmap button, which then takes none.
    EXPECT_EQ(S_OK, picture.DoDefaultAction());
    Sleep(300);
    EXPECT_FALSE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ("disabled", BitmapButtonShows());
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(E_FAIL, bitmap.DoDefaultAction());
    EXPECT_EQ(S_OK, picture.DoDefaultAction());
    Sleep(300);
    EXPECT_TRUE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ(S_OK, bitmap.DoDefaultAction());
}

TEST_F(ImageButtons, ScreenReaderInAnotherProcessIsToldWhenTheBitmapButtonIsPressedOrDisabled)
{
    CComApartment apartment;
    CWinEventListener listener(program.process.dwProcessId);
    ASSERT_TRUE(listener.IsListening());
    CAccessibleClient bitmap(bitmapButton);
    ASSERT_TRUE(bitmap.IsValid());
    const std::vector<DWORD> once = {EVENT_OBJECT_STATECHANGE};

    // The pointer's coming and going make the button hot and not: changes of their own.
    ArriveAt(CentreOf(bitmapButton));
    listener.Pump(300);
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_HOTTRACKED);
    listener.Clear();
    PressLeftButton(CentreOf(bitmapButton));
    listener.Pump(300);
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "pressed";
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_PRESSED);
    listener.Clear();
    ReleaseLeftButton();
    listener.Pump(300);
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "let go";
    EXPECT_FALSE(bitmap.State() & STATE_SYSTEM_PRESSED);

    ArriveAt(CentreOf(pictureButton));
    listener.Pump(500);  // the bitmap button's leave, once it is seen
    listener.Clear();
    Click(CentreOf(pictureButton));  // disables the bitmap button
    listener.Pump(300);
    EXPECT_FALSE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "disabled";
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_UNAVAILABLE);
}
