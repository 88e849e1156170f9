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

// With the visual style on, the theme draws the state round the plain
// picture, which is the grey one while the button is disabled.
const char* ThemedShown(const CPixels& button)
{
    const COLORREF middle = button.At(button.width / 2, button.height / 2);
    const int r = GetRValue(middle), g = GetGValue(middle), b = GetBValue(middle);
    if (abs(r - g) < 8 && abs(g - b) < 8)
        return ThemeDrewState(button, PBS_DISABLED) ? "disabled" : "the grey picture in another state";
    const int states[] = {PBS_NORMAL, PBS_PRESSED, PBS_DEFAULTED};
    for (int shown = 0; shown < 3; ++shown)
        if (ThemeDrewState(button, states[shown]))
            return shownNames[shown];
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
    EXPECT_NE(BLUE_GROUND, corner);

    Click(CentreOf(pictureButton));
    EXPECT_EQ(RED_GROUND, PicturePixel(face.right - 2, face.bottom - 2)) << "focused";
    EXPECT_FALSE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ("disabled", BitmapButtonShows());

    PressLeftButton(CentreOf(pictureButton));
    EXPECT_EQ(RED_GROUND, PicturePixel(face.left, face.top)) << "pushed: the picture moves one pixel away from the corner";
    EXPECT_EQ(corner, PicturePixel(face.left + 1, face.top + 1));
    ReleaseLeftButton();
    EXPECT_TRUE(IsWindowEnabled(bitmapButton)) << "the second click enables it again";
    EXPECT_EQ("normal", BitmapButtonShows());
    EXPECT_EQ(corner, PicturePixel(face.left, face.top));

    PressKey(VK_TAB);  // the focus moves on: blue again
    EXPECT_EQ(BLUE_GROUND, PicturePixel(face.right - 2, face.bottom - 2));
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

    PressLeftButton(CentreOf(bitmapButton));
    listener.Pump(300);
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "pressed";
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_PRESSED);
    listener.Clear();
    ReleaseLeftButton();
    listener.Pump(300);
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "let go";
    EXPECT_FALSE(bitmap.State() & STATE_SYSTEM_PRESSED);

    listener.Clear();
    Click(CentreOf(pictureButton));  // disables the bitmap button
    listener.Pump(300);
    EXPECT_FALSE(IsWindowEnabled(bitmapButton));
    EXPECT_EQ(once, listener.EventsOf(bitmapButton)) << "disabled";
    EXPECT_TRUE(bitmap.State() & STATE_SYSTEM_UNAVAILABLE);
}
