#include "framework/ScaledBitmap.h"

#include "framework/Dpi.h"
#include "framework/Handles.h"

namespace trellwick {

namespace {

// A 32-bit top-down DIB section; its pixels are written in place.
HBITMAP MakePixels(int width, int height, DWORD** pixels)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    *pixels = static_cast<DWORD*>(bits);
    return bitmap;
}

// Where a target pixel's centre falls in the source, in 1/256 pixels, with
// the pixel to its left (or above) and the one after it.
struct Sample {
    int first, second, weight;
};

Sample SampleAt(int target, int targetLength, int sourceLength)
{
    int at = ((2 * target + 1) * sourceLength * 128) / targetLength - 128;
    if (at < 0)
        at = 0;
    Sample sample = {at >> 8, (at >> 8) + 1, at & 0xFF};
    if (sample.second >= sourceLength)
        sample.second = sourceLength - 1;
    return sample;
}

// Each byte of a and b mixed as (a * (256 - weight) + b * weight) / 256, two
// bytes at a time: a byte's sum stays below 65536 and so within its half.
DWORD Blend(DWORD a, DWORD b, int weight)
{
    const DWORD keep = static_cast<DWORD>(256 - weight), take = static_cast<DWORD>(weight);
    const DWORD even = ((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * take) >> 8 & 0x00FF00FF;
    const DWORD odd = ((a >> 8 & 0x00FF00FF) * keep + (b >> 8 & 0x00FF00FF) * take) & 0xFF00FF00;
    return even | odd;
}

// One cell of a strip, filtered bilinearly: GDI's HALFTONE takes some 60 ms
// for the program's pictures at 200% in a 32-bit process under Wine, this
// well under one.
void ScaleCell(const DWORD* source, int sourceStride, int width, int height, DWORD* target, int targetStride,
               int scaledWidth, int scaledHeight)
{
    // Every row takes its pixels from the same columns.
    enum { KEPT_COLUMNS = 512 };
    Sample columns[KEPT_COLUMNS];
    const int kept = scaledWidth < KEPT_COLUMNS ? scaledWidth : KEPT_COLUMNS;
    for (int x = 0; x < kept; ++x)
        columns[x] = SampleAt(x, scaledWidth, width);
    for (int y = 0; y < scaledHeight; ++y) {
        const Sample row = SampleAt(y, scaledHeight, height);
        const DWORD* upper = source + row.first * sourceStride;
        const DWORD* lower = source + row.second * sourceStride;
        for (int x = 0; x < scaledWidth; ++x) {
            const Sample column = x < kept ? columns[x] : SampleAt(x, scaledWidth, width);
            const DWORD top = Blend(upper[column.first], upper[column.second], column.weight);
            const DWORD bottom = Blend(lower[column.first], lower[column.second], column.weight);
            target[y * targetStride + x] = Blend(top, bottom, row.weight);
        }
    }
}

}  // namespace

HBITMAP LoadBitmapForDpi(HINSTANCE instance, UINT id, UINT dpi, int cellWidth)
{
    // A DIB section keeps the resource's colours: LoadBitmapA would make them
    // at the screen's depth, which banding shows in a 16-bit session.
    CUniqueBitmap source(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP size = {};
    if (!source || dpi == BASE_DPI || !GetObjectA(source.Get(), sizeof(size), &size))
        return source.Detach();
    if (cellWidth <= 0 || cellWidth > size.bmWidth)
        cellWidth = size.bmWidth;
    const int cells = size.bmWidth / cellWidth;
    const int scaledCell = ScaleToDpi(cellWidth, dpi), scaledHeight = ScaleToDpi(size.bmHeight, dpi);

    DWORD* from = NULL;
    DWORD* to = NULL;
    CUniqueBitmap plain(MakePixels(size.bmWidth, size.bmHeight, &from));
    CUniqueBitmap scaled(MakePixels(cells * scaledCell, scaledHeight, &to));
    CUniqueMemoryDC memory(CreateCompatibleDC(NULL));
    CUniqueMemoryDC original(CreateCompatibleDC(NULL));
    if (!plain || !scaled || !memory || !original)
        return source.Detach();  // the picture at its own size is better than none
    {
        // The resource's pixels as 32-bit colours, whatever its own format.
        CSelectObject intoMemory(memory.Get(), plain.Get());
        CSelectObject intoOriginal(original.Get(), source.Get());
        // Without the copy the scaled picture would be black.
        if (!intoMemory.Selected() || !intoOriginal.Selected() ||
            !BitBlt(memory.Get(), 0, 0, size.bmWidth, size.bmHeight, original.Get(), 0, 0, SRCCOPY))
            return source.Detach();
    }
    GdiFlush();
    for (int cell = 0; cell < cells; ++cell)
        ScaleCell(from + cell * cellWidth, size.bmWidth, cellWidth, size.bmHeight, to + cell * scaledCell,
                  cells * scaledCell, scaledCell, scaledHeight);
    return scaled.Detach();
}

}  // namespace trellwick
