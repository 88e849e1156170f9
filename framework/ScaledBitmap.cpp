#include "framework/ScaledBitmap.h"

#include "framework/Dpi.h"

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

DWORD Blend(DWORD a, DWORD b, int weight)
{
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        result |= static_cast<DWORD>((from * (256 - weight) + to * weight) >> 8) << shift;
    }
    return result;
}

// One cell of a strip, filtered bilinearly: GDI's HALFTONE takes some 60 ms
// for the program's pictures at 200% in a 32-bit process under Wine, this
// well under one.
void ScaleCell(const DWORD* source, int sourceStride, int width, int height, DWORD* target, int targetStride,
               int scaledWidth, int scaledHeight)
{
    for (int y = 0; y < scaledHeight; ++y) {
        const Sample row = SampleAt(y, scaledHeight, height);
        const DWORD* upper = source + row.first * sourceStride;
        const DWORD* lower = source + row.second * sourceStride;
        for (int x = 0; x < scaledWidth; ++x) {
            const Sample column = SampleAt(x, scaledWidth, width);
            const DWORD top = Blend(upper[column.first], upper[column.second], column.weight);
            const DWORD bottom = Blend(lower[column.first], lower[column.second], column.weight);
            target[y * targetStride + x] = Blend(top, bottom, row.weight);
        }
    }
}

}  // namespace

HBITMAP LoadBitmapForDpi(HINSTANCE instance, UINT id, UINT dpi, int cellWidth)
{
    HBITMAP source = LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    BITMAP size = {};
    if (!source || dpi == BASE_DPI || !GetObjectA(source, sizeof(size), &size))
        return source;
    if (cellWidth <= 0 || cellWidth > size.bmWidth)
        cellWidth = size.bmWidth;
    const int cells = size.bmWidth / cellWidth;
    const int scaledCell = ScaleToDpi(cellWidth, dpi), scaledHeight = ScaleToDpi(size.bmHeight, dpi);

    DWORD* from = NULL;
    DWORD* to = NULL;
    HBITMAP plain = MakePixels(size.bmWidth, size.bmHeight, &from);
    HBITMAP scaled = MakePixels(cells * scaledCell, scaledHeight, &to);
    HDC memory = CreateCompatibleDC(NULL);
    HDC original = CreateCompatibleDC(NULL);
    const bool ready = plain && scaled && memory && original;
    if (ready) {
        // The resource's pixels as 32-bit colours, whatever its own format.
        HGDIOBJ oldMemory = SelectObject(memory, plain);
        HGDIOBJ oldOriginal = SelectObject(original, source);
        BitBlt(memory, 0, 0, size.bmWidth, size.bmHeight, original, 0, 0, SRCCOPY);
        SelectObject(original, oldOriginal);
        SelectObject(memory, oldMemory);
        GdiFlush();
        for (int cell = 0; cell < cells; ++cell)
            ScaleCell(from + cell * cellWidth, size.bmWidth, cellWidth, size.bmHeight, to + cell * scaledCell,
                      cells * scaledCell, scaledCell, scaledHeight);
    }
    if (memory)
        DeleteDC(memory);
    if (original)
        DeleteDC(original);
    if (plain)
        DeleteObject(plain);
    if (!ready) {
        if (scaled)
            DeleteObject(scaled);
        return source;  // the picture at its own size is better than none
    }
    DeleteObject(source);
    return scaled;
}
