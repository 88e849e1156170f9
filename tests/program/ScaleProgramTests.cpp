// The program at the scale of its desktop (TRELLWICK_TEST_DPI: 96, 120, 144
// or 192), checked as a person sees it: from the screen's pixels, the
// windows' sizes and real input.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "harness/ProgramDriver.h"
#include "res/resource.h"
#include "tests/support/fixtures/TestLanguage.h"
#include "tests/support/readers/Pixels.h"
#include "tests/support/standins/BrowserStandIn.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF RED = RGB(255, 0, 0);
const int GRIP_ID = 0xE801;

int AskedDpi()
{
    const char* dpi = getenv("TRELLWICK_TEST_DPI");
    return dpi ? atoi(dpi) : 96;
}

int Scaled(int length)
{
    return MulDiv(length, AskedDpi(), 96);
}

SIZE ClientSizeOf(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    SIZE size = {r.right, r.bottom};
    return size;
}

class ScaledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start());
        dialog = program.WaitForMainDialog();
        ASSERT_TRUE(dialog) << "the main dialog did not come to the foreground";
        GetWindowRect(dialog, &startFrame);
    }
    void TearDown() override
    {
        if (dialog && program.IsRunning()) {
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            program.WaitForExit();
        }
    }

    CProgram program;
    HWND dialog = NULL;
    RECT startFrame = {};
};

// Whether the pixels show more than one colour: a button's picture painted.
bool ShowsAPicture(const CPixels& pixels)
{
    for (COLORREF colour : pixels.pixels) {
        if (colour != pixels.pixels.front())
            return true;
    }
    return false;
}

// A button's client area on the screen once its picture shows: at 192 DPI
// the photographs are large, and a busy machine can hold their first paint
// up past the dialog's coming to the foreground.
CPixels PictureOnScreen(HWND button)
{
    return CPixels::OfScreenOnceShown(ScreenRectOfClient(button), ShowsAPicture, "a button's picture to be painted");
}

// The part of a window's client area that is neither of the given grounds
// (nor, where Wine leaves it unpainted, the last column of a mirrored window).
RECT AreaNotOf(HWND window, COLORREF ground, COLORREF otherGround)
{
    CPixels pixels = PictureOnScreen(window);
    RECT area = {pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width - MirroredDrawShift(window); ++x) {
            const COLORREF color = pixels.At(x, y);
            if (color == ground || color == otherGround)
                continue;
            area.left = x < area.left ? x : area.left;
            area.top = y < area.top ? y : area.top;
            area.right = x + 1 > area.right ? x + 1 : area.right;
            area.bottom = y + 1 > area.bottom ? y + 1 : area.bottom;
        }
    }
    return area;
}

}  // namespace

TEST_F(ScaledProgram, PhotographsFillTheirButtonsAsAtFullSize)
{
    // The owner-draw button: the photograph at the DPI's size in its corner,
    // the rest its ground, about in the proportion it has at 100% (80 of 89 x
    // 87 pixels there). The button itself grows with the template's font,
    // whose whole-pixel sizes follow the DPI only to within some 7%.
    HWND pictureButton = GetDlgItem(dialog, IDC_PICTURE_BUTTON);
    const SIZE button = ClientSizeOf(pictureButton);
    RECT photo = AreaNotOf(pictureButton, BLUE, RED);
    if (CurrentTestLanguage().rightToLeft) {
        // Its corner is the top-right one when the button is mirrored.
        const LONG left = button.cx - MirroredDrawShift(pictureButton) - photo.right;
        photo.right = button.cx - MirroredDrawShift(pictureButton) - photo.left;
        photo.left = left;
    }
    EXPECT_EQ(0, photo.left);
    EXPECT_EQ(0, photo.top);
    EXPECT_NEAR(Scaled(80), photo.right, 1);
    EXPECT_NEAR(Scaled(80), photo.bottom, 1);
    EXPECT_LT(photo.right, button.cx);
    EXPECT_LT(photo.bottom, button.cy);
    EXPECT_NEAR(MulDiv(button.cx, 80, 89), photo.right, button.cx / 12) << "button " << button.cx << " x " << button.cy;
    EXPECT_NEAR(MulDiv(button.cy, 80, 87), photo.bottom, button.cy / 12) << "button " << button.cx << " x " << button.cy;

    // The bitmap button takes the size of its images, and its image fills it.
    HWND bitmapButton = GetDlgItem(dialog, IDC_BITMAP_BUTTON);
    const SIZE images = ClientSizeOf(bitmapButton);
    EXPECT_EQ(Scaled(81), images.cx);
    EXPECT_EQ(Scaled(81), images.cy);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CPixels cat = PictureOnScreen(bitmapButton);
    const RECT lastRow = {0, cat.height - 1, cat.width, cat.height};
    const RECT lastColumn = {cat.width - 1, 0, cat.width, cat.height};
    EXPECT_LT(cat.CountIn(face, lastRow), cat.width / 4);
    EXPECT_LT(cat.CountIn(face, lastColumn), cat.height / 4);
}

TEST_F(ScaledProgram, LinkHitAreaCoversItsInk)
{
    HWND label = GetDlgItem(dialog, IDC_LINK);
    RECT ink = AreaOfColor(label, BLUE);
    ASSERT_LT(ink.left, ink.right) << "the link shows no ink";
    // Wine's mirrored text and its mirrored hit test are each a pixel off
    // (see MirroredDrawShift): there the ink's outer columns may miss the area.
    InflateRect(&ink, -MirroredDrawShift(label), 0);
    // The pixels' own offsets: a mirrored label's client x runs from the right.
    const RECT client = ScreenRectOfClient(label);
    POINT aside = {client.left + ink.left, client.top + ink.top};
    aside.y -= Scaled(40);  // above the label, on the dialog
    ArriveAt(aside);
    Sleep(200);
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof(cursor);
    GetCursorInfo(&cursor);
    const HCURSOR dialogCursor = cursor.hCursor;
    const POINT corners[] = {{ink.left, ink.top}, {ink.right - 1, ink.top}, {ink.left, ink.bottom - 1},
                             {ink.right - 1, ink.bottom - 1}};
    POINT middle = {client.left + (ink.left + ink.right) / 2, client.top + (ink.top + ink.bottom) / 2};
    for (POINT corner : corners) {
        POINT at = {client.left + corner.x, client.top + corner.y};
        // From within the label, so that the last move is over it.
        MovePointer(middle);
        MovePointer(at);
        Sleep(200);
        GetCursorInfo(&cursor);
        EXPECT_NE(dialogCursor, cursor.hCursor) << "ink at " << corner.x << "," << corner.y << " is not on the link";
        ArriveAt(aside);
    }
}

TEST_F(ScaledProgram, CaptionShowsTheIconFrameOfItsSize)
{
    // The frame of the small icon's size, as the icon file holds it, drawn
    // opaque pixel by opaque pixel: a frame of another size scaled by the
    // system would not match.
    const int size = MetricForDpi(SM_CXSMICON, AskedDpi());
    ASSERT_EQ(Scaled(16), size);
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    strcpy(strrchr(path, '\\') + 1, "Trellwick.exe");
    HMODULE exe = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    HICON frame = static_cast<HICON>(LoadImageA(exe, MAKEINTRESOURCEA(IDI_TRELLWICK), IMAGE_ICON, size, size, 0));
    ASSERT_TRUE(frame);
    // The frame on white and on black: where both agree, it is opaque.
    RECT square = {0, 0, size, size};
    CPixels onWhite, onBlack;
    for (int pass = 0; pass < 2; ++pass) {
        HDC screen = GetDC(NULL);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        ReleaseDC(NULL, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        FillRect(memory, &square, static_cast<HBRUSH>(GetStockObject(pass == 0 ? WHITE_BRUSH : BLACK_BRUSH)));
        DrawIconEx(memory, 0, 0, frame, size, size, 0, NULL, DI_NORMAL);
        CPixels& into = pass == 0 ? onWhite : onBlack;
        into.width = into.height = size;
        into.pixels.resize(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                into.pixels[y * size + x] = GetPixel(memory, x, y);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    DestroyIcon(frame);
    FreeLibrary(exe);

    // Somewhere at the left of the caption bar, or at its right when it is mirrored.
    RECT client = ScreenRectOfClient(dialog);
    RECT caption = {startFrame.left, startFrame.top, startFrame.left + 4 * size, client.top};
    if (CurrentTestLanguage().rightToLeft)
        OffsetRect(&caption, (startFrame.right - startFrame.left) - 4 * size, 0);
    CPixels bar = CPixels::OfScreen(caption);
    auto onCaption = [&](bool flipped) {
        for (int top = 0; top + size <= bar.height; ++top) {
            for (int left = 0; left + size <= bar.width; ++left) {
                bool match = true;
                int opaque = 0;
                for (int y = 0; y < size && match; ++y) {
                    for (int x = 0; x < size && match; ++x) {
                        const int from = flipped ? size - 1 - x : x;
                        const COLORREF color = onWhite.At(from, y);
                        if (color != onBlack.At(from, y))
                            continue;
                        ++opaque;
                        match = bar.At(left + x, top + y) == color;
                    }
                }
                if (match && opaque > size * size / 4)
                    return true;
            }
        }
        return false;
    };
    if (CurrentTestLanguage().rightToLeft && UnderWine()) {
        // Wine draws the caption of a mirrored window mirrored, its icon
        // too; Windows keeps the icon as it is.
        EXPECT_TRUE(onCaption(true)) << "no " << size << "-pixel frame of the icon, mirrored as Wine draws it";
        return;
    }
    EXPECT_TRUE(onCaption(false)) << "no " << size << "-pixel frame of the icon on the caption";
}

TEST_F(ScaledProgram, GripAndMinimumSizeFollowTheScale)
{
    const bool rtl = CurrentTestLanguage().rightToLeft;
    HWND grip = GetDlgItem(dialog, GRIP_ID);
    ASSERT_TRUE(grip);
    const SIZE box = ClientSizeOf(grip);
    EXPECT_EQ(MetricForDpi(SM_CXVSCROLL, AskedDpi()), box.cx);
    EXPECT_EQ(MetricForDpi(SM_CYHSCROLL, AskedDpi()), box.cy);
    // In the corner of the client area: the dialog's own coordinates run
    // from the right when it is mirrored, so on screen that is the bottom-left.
    const RECT at = ClientRectOf(dialog, GRIP_ID);
    const SIZE client = ClientSizeOf(dialog);
    EXPECT_EQ(client.cx, at.right);
    EXPECT_EQ(client.cy, at.bottom);
    RECT onScreen;
    GetWindowRect(grip, &onScreen);
    const RECT clientOnScreen = ScreenRectOfClient(dialog);
    if (rtl)
        EXPECT_EQ(clientOnScreen.left, onScreen.left) << "at the bottom-left";
    else
        EXPECT_EQ(clientOnScreen.right, onScreen.right) << "at the bottom-right";

    // The start size, the template's at this scale, is the least there is.
    POINT gripPoint = CentreOf(grip);
    const int inward = rtl ? Scaled(200) : -Scaled(200);
    ASSERT_TRUE(DragFrame(dialog, gripPoint, POINT{gripPoint.x + inward, gripPoint.y - Scaled(200)}));
    RECT frame;
    GetWindowRect(dialog, &frame);
    // Wine stops a drag of the left edge a pixel short of the least width.
    EXPECT_NEAR(startFrame.right - startFrame.left, frame.right - frame.left, rtl && UnderWine() ? 1 : 0);
    EXPECT_EQ(startFrame.bottom - startFrame.top, frame.bottom - frame.top);
}

namespace {

// Each control of the main dialog with its client rectangle at the start at
// 100%, and how it follows the growth: right edge, left edge, bottom edge.
struct ScaledLayoutRow {
    int id;
    RECT atFullSize;
    bool rightFollows, leftFollows, bottomFollows;
};

const ScaledLayoutRow mainLayout[] = {
    {IDOK, {215, 11, 290, 34}, true, true, false},
    {IDCANCEL, {215, 39, 290, 62}, true, true, false},
    {IDC_MORE_LINKS, {215, 67, 290, 90}, true, true, false},
    {IDC_FIXED_TREE, {11, 39, 193, 167}, true, false, false},
    {IDC_LINK, {215, 141, 290, 167}, true, true, false},
    {IDC_CHECK_LIST, {11, 309, 170, 390}, true, false, false},
    {IDC_SEASON_LABEL, {183, 309, 290, 335}, true, true, false},
    {IDC_SEASON, {182, 343, 242, 366}, true, true, false},
    {IDC_WRAPPER_TREE, {11, 421, 193, 507}, true, false, true},
    {IDC_PICTURE_BUTTON, {11, 197, 100, 283}, false, false, false},
};
// The client area at the start at 100%.
const SIZE fullSizeClient = {300, 518};

}  // namespace

TEST_F(ScaledProgram, GripDragLaysOutAsAtFullSizeScaled)
{
    // The template scales by its font, in whole pixels per dialog unit on
    // each axis: the start layout is the 100% one scaled by the client area's
    // own growth on that axis, to a pixel or two. In the dialog's own
    // coordinates: mirrored, they run from the right, and so the layout is
    // the same.
    const SIZE client = ClientSizeOf(dialog);
    RECT start[sizeof(mainLayout) / sizeof(mainLayout[0])];
    for (size_t i = 0; i < sizeof(mainLayout) / sizeof(mainLayout[0]); ++i) {
        start[i] = ClientRectOf(dialog, mainLayout[i].id);
        const RECT& r = start[i];
        const RECT& e = mainLayout[i].atFullSize;
        EXPECT_NEAR(MulDiv(e.left, client.cx, fullSizeClient.cx), r.left, 2 + r.left / 100) << mainLayout[i].id;
        EXPECT_NEAR(MulDiv(e.right, client.cx, fullSizeClient.cx), r.right, 2 + r.right / 100) << mainLayout[i].id;
        EXPECT_NEAR(MulDiv(e.top, client.cy, fullSizeClient.cy), r.top, 2 + r.top / 100) << mainLayout[i].id;
        EXPECT_NEAR(MulDiv(e.bottom, client.cy, fullSizeClient.cy), r.bottom, 2 + r.bottom / 100) << mainLayout[i].id;
    }

    HWND grip = GetDlgItem(dialog, GRIP_ID);
    ASSERT_TRUE(grip);
    const POINT gripPoint = CentreOf(grip);
    const int outward = CurrentTestLanguage().rightToLeft ? -1 : 1;
    ASSERT_TRUE(DragFrame(dialog, gripPoint, POINT{gripPoint.x + outward * Scaled(60), gripPoint.y + Scaled(40)}));
    RECT frame;
    GetWindowRect(dialog, &frame);
    // Wine may take the press a pixel from where it was made.
    const int grownX = (frame.right - frame.left) - (startFrame.right - startFrame.left);
    const int grownY = frame.bottom - startFrame.bottom;
    EXPECT_NEAR(Scaled(60), grownX, 1);
    EXPECT_NEAR(Scaled(40), grownY, 1);
    for (size_t i = 0; i < sizeof(mainLayout) / sizeof(mainLayout[0]); ++i) {
        const ScaledLayoutRow& row = mainLayout[i];
        const RECT r = ClientRectOf(dialog, row.id);
        EXPECT_EQ(start[i].right + (row.rightFollows ? grownX : 0), r.right) << row.id;
        EXPECT_EQ(start[i].left + (row.leftFollows ? grownX : 0), r.left) << row.id;
        EXPECT_EQ(start[i].bottom + (row.bottomFollows ? grownY : 0), r.bottom) << row.id;
        EXPECT_EQ(start[i].top, r.top) << row.id;
    }
}

namespace {

struct StaticSearch {
    std::vector<HWND> statics;
};

BOOL CALLBACK CollectStatic(HWND window, LPARAM lParam)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof(className));
    const LONG type = GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK;
    if (lstrcmpiA(className, "Static") == 0 && (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) &&
        GetWindowTextLengthA(window) > 0)
        reinterpret_cast<StaticSearch*>(lParam)->statics.push_back(window);
    return TRUE;
}

}  // namespace

// Each text of the template fits its static at this scale, in the dialog's
// font ("MS Shell Dlg" at 8 points, as the template asks).
TEST_F(ScaledProgram, NoStaticTextIsClipped)
{
    StaticSearch search;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&search));
    ASSERT_GE(search.statics.size(), 6u);
    HDC screen = GetDC(NULL);
    HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(screen, font);
    for (HWND label : search.statics) {
        const std::string text = TextOf(label);
        RECT client;
        GetClientRect(label, &client);
        RECT needed = {0, 0, client.right, 0};
        // In UTF-8, which GDI's "A" calls would take for the font's code page.
        WCHAR wide[512];
        const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 512);
        DrawTextW(screen, wide, length - 1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        EXPECT_LE(needed.right, client.right) << "\"" << text << "\"";
        EXPECT_LE(needed.bottom, client.bottom) << "\"" << text << "\" needs " << needed.bottom << " of "
                                                << client.bottom << " pixels";
    }
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(NULL, screen);
}

namespace {

// A bitmap of the program, its part from the left edge of the given width
// (the first image of a strip), drawn at the given size as the test's own
// reference.
CPixels ProgramBitmapAt(int id, int partWidth, SIZE drawn)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    strcpy(strrchr(path, '\\') + 1, "Trellwick.exe");
    HMODULE exe = LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HBITMAP source = static_cast<HBITMAP>(LoadImageA(exe, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info = {};
    GetObjectA(source, sizeof(info), &info);
    HDC screen = GetDC(NULL);
    HDC from = CreateCompatibleDC(screen), into = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, drawn.cx, drawn.cy);
    ReleaseDC(NULL, screen);
    HGDIOBJ oldFrom = SelectObject(from, source), oldInto = SelectObject(into, target);
    SetStretchBltMode(into, HALFTONE);
    StretchBlt(into, 0, 0, drawn.cx, drawn.cy, from, 0, 0, partWidth ? partWidth : info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(into, oldInto);
    DeleteDC(from);
    DeleteDC(into);
    DeleteObject(source);
    FreeLibrary(exe);
    CPixels pixels = CPixels::OfBitmap(target);
    DeleteObject(target);
    return pixels;
}

// How far the screen's pixels at (left, top) lie from the reference, as it
// is and flipped left to right: the sums of the channels' differences.
void Distances(const CPixels& screen, int left, int top, const CPixels& reference, long long* asIs, long long* flipped)
{
    *asIs = *flipped = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const COLORREF shown = screen.At(left + x, top + y);
            const COLORREF straight = reference.At(x, y), mirror = reference.At(reference.width - 1 - x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int channel = (shown >> shift) & 0xFF;
                *asIs += abs(channel - static_cast<int>((straight >> shift) & 0xFF));
                *flipped += abs(channel - static_cast<int>((mirror >> shift) & 0xFF));
            }
        }
    }
}

}  // namespace

// A mirrored DC flips what is drawn into it unless told not to: the
// photographs show as they were taken in every language.
TEST_F(ScaledProgram, PhotographsAreNeverMirrored)
{
    const bool rtl = CurrentTestLanguage().rightToLeft;
    HWND pictureButton = GetDlgItem(dialog, IDC_PICTURE_BUTTON);
    const CPixels picture = PictureOnScreen(pictureButton);
    const int photoSize = Scaled(80);
    ASSERT_GE(picture.width, photoSize);
    const CPixels photo = ProgramBitmapAt(IDB_PICTURE, 0, SIZE{photoSize, photoSize});
    long long asIs = 0, flipped = 0;
    Distances(picture, rtl ? picture.width - photoSize - MirroredDrawShift(pictureButton) : 0, 0, photo, &asIs, &flipped);
    EXPECT_LT(asIs * 2, flipped) << "the owner-draw button's photograph";

    HWND bitmapButton = GetDlgItem(dialog, IDC_BITMAP_BUTTON);
    const CPixels cat = PictureOnScreen(bitmapButton);
    const CPixels normal = ProgramBitmapAt(IDB_BITMAP_BUTTON, 81, SIZE{cat.width, cat.height});
    Distances(cat, 0, 0, normal, &asIs, &flipped);
    EXPECT_LT(asIs * 2, flipped) << "the bitmap button's picture";
}
