#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <algorithm>

#include "framework/ScaledBitmap.h"
#include "harness/ImportHook.h"
#include "tests/support/readers/Pixels.h"

using namespace trellwick;

// The pictures keep the resource's colours at every scale, whatever the
// screen's depth (a 16-bit remote session would band a bitmap made at it):
// DIB sections, at the resource's own depth at 100%.
TEST(ScaledBitmap, PicturesAreDibSectionsOfTheResourcesOwnDepth)
{
    for (int id : {201, 202}) {  // the program's bitmaps, linked into this test
        SCOPED_TRACE(id);
        HRSRC found = FindResourceA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        ASSERT_TRUE(found);
        const BITMAPINFOHEADER* header =
            static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(GetModuleHandleA(NULL), found)));
        ASSERT_TRUE(header);
        for (UINT dpi : {96u, 144u}) {
            SCOPED_TRACE(dpi);
            HBITMAP bitmap = LoadBitmapForDpi(GetModuleHandleA(NULL), id, dpi, id == 202 ? 81 : 0);
            ASSERT_TRUE(bitmap);
            DIBSECTION section = {};
            EXPECT_EQ(static_cast<int>(sizeof(section)), GetObjectA(bitmap, sizeof(section), &section))
                << "a bitmap of the screen's format";
            if (dpi == 96) {
                EXPECT_EQ(header->biBitCount, section.dsBm.bmBitsPixel);
            }
            DeleteObject(bitmap);
        }
    }
}

// At 150% a smooth photograph is filtered, not sampled: a pixel midway
// between four source pixels is their mean, and few pixels copy a source pixel, where a
// nearest-pixel scaling would copy every one.
TEST(ScaledBitmap, AtOneAndAHalfTimesThePhotographIsFilteredNotSampled)
{
    const int picture = 201;  // the program's photograph, linked into this test
    HBITMAP plain = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 96, 0);
    HBITMAP larger = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 144, 0);
    ASSERT_TRUE(plain && larger);
    const CPixels source = CPixels::OfBitmap(plain), scaled = CPixels::OfBitmap(larger);
    ASSERT_EQ(MulDiv(source.width, 3, 2), scaled.width);
    int copies = 0, means = 0, meansRight = 0;
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            const COLORREF value = scaled.At(x, y);
            const int sx = x * 2 / 3, sy = y * 2 / 3;
            bool copy = false;
            for (int dy = 0; dy <= 1 && sy + dy < source.height; ++dy) {
                for (int dx = 0; dx <= 1 && sx + dx < source.width; ++dx)
                    copy = copy || source.At(sx + dx, sy + dy) == value;
            }
            copies += copy;
            // The centre of every third pixel from the second, across and
            // down, falls midway between two source columns and two rows.
            if (x % 3 == 1 && y % 3 == 1 && 2 * (x - 1) / 3 + 1 < source.width && 2 * (y - 1) / 3 + 1 < source.height) {
                ++means;
                const int left = 2 * (x - 1) / 3, top = 2 * (y - 1) / 3;
                bool isMean = true;
                for (int shift = 0; shift < 24; shift += 8) {
                    int sum = 0;
                    for (int dy = 0; dy <= 1; ++dy) {
                        for (int dx = 0; dx <= 1; ++dx)
                            sum += (source.At(left + dx, top + dy) >> shift) & 0xFF;
                    }
                    isMean = isMean && abs(static_cast<int>((value >> shift) & 0xFF) - sum / 4) <= 2;
                }
                meansRight += isMean;
            }
        }
    }
    const int total = scaled.width * scaled.height;
    EXPECT_LT(copies, total / 2) << copies << " of " << total << " pixels copy a source pixel";
    EXPECT_EQ(means, meansRight) << "pixels midway between four source pixels that are not their mean";
    DeleteObject(plain);
    DeleteObject(larger);
}

namespace {

int selectionsBeforeRefusal;
decltype(&SelectObject) realSelectObject;

HGDIOBJ WINAPI RefuseOneSelection(HDC dc, HGDIOBJ object)
{
    if (selectionsBeforeRefusal-- == 0)
        return NULL;
    return realSelectObject(dc, object);
}

}  // namespace

// A DC that refuses a bitmap while the picture is scaled leaves the picture
// at its own size, never a black one of the new size.
TEST(ScaledBitmap, RefusedSelectionGivesThePictureAtItsOwnSize)
{
    const int picture = 201;
    HBITMAP plain = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 96, 0);
    ASSERT_TRUE(plain);
    const CPixels source = CPixels::OfBitmap(plain);
    DeleteObject(plain);
    for (int refused : {0, 1}) {
        SCOPED_TRACE(refused);
        CImportHook<decltype(&SelectObject)> hook("gdi32.dll", "SelectObject", RefuseOneSelection);
        ASSERT_TRUE(hook.IsHooked());
        realSelectObject = hook.original;
        selectionsBeforeRefusal = refused;
        HBITMAP larger = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 144, 0);
        ASSERT_LT(selectionsBeforeRefusal, 0) << "no selection was refused";
        ASSERT_TRUE(larger);
        EXPECT_TRUE(source == CPixels::OfBitmap(larger)) << "a picture other than the resource's";
        DeleteObject(larger);
    }
}

TEST(ScaledBitmap, EachScaledPixelLiesBetweenTheSourcePixelsAroundIt)
{
    const int picture = 201;  // the program's bitmap, linked into this test
    HBITMAP plain = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 96, 0);
    HBITMAP doubled = LoadBitmapForDpi(GetModuleHandleA(NULL), picture, 192, 0);
    ASSERT_TRUE(plain && doubled);
    const CPixels source = CPixels::OfBitmap(plain), scaled = CPixels::OfBitmap(doubled);
    const int width = source.width, height = source.height;
    ASSERT_EQ(2 * width, scaled.width);
    ASSERT_EQ(2 * height, scaled.height);
    EXPECT_EQ(source.At(0, 0), scaled.At(0, 0)) << "the corner is the source's corner";
    int outside = 0;
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            // A pixel of the doubled picture mixes the two by two source pixels
            // nearest its centre, each colour channel on its own.
            const int left = (x - 1) / 2, top = (y - 1) / 2;
            for (int shift = 0; shift < 24; shift += 8) {
                int low = 255, high = 0;
                for (int sy = top; sy <= top + 1 && sy < height; ++sy) {
                    for (int sx = left; sx <= left + 1 && sx < width; ++sx) {
                        const int value = (source.At(sx, sy) >> shift) & 0xFF;
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                }
                const int value = (scaled.At(x, y) >> shift) & 0xFF;
                outside += value < low || value > high;
            }
        }
    }
    EXPECT_EQ(0, outside) << "channels outside their neighbours' range";
    DeleteObject(plain);
    DeleteObject(doubled);
}
