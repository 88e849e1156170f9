#include "framework/ScaledBitmap.h"

#include "framework/Dpi.h"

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

    HBITMAP scaled = NULL;
    HDC screen = GetDC(NULL);
    if (screen) {
        HDC from = CreateCompatibleDC(screen);
        HDC to = CreateCompatibleDC(screen);
        scaled = CreateCompatibleBitmap(screen, cells * scaledCell, scaledHeight);
        ReleaseDC(NULL, screen);
        if (from && to && scaled) {
            HGDIOBJ oldFrom = SelectObject(from, source);
            HGDIOBJ oldTo = SelectObject(to, scaled);
            SetStretchBltMode(to, HALFTONE);
            SetBrushOrgEx(to, 0, 0, NULL);
            for (int cell = 0; cell < cells; ++cell)
                StretchBlt(to, cell * scaledCell, 0, scaledCell, scaledHeight, from, cell * cellWidth, 0, cellWidth,
                           size.bmHeight, SRCCOPY);
            SelectObject(from, oldFrom);
            SelectObject(to, oldTo);
        }
        if (from)
            DeleteDC(from);
        if (to)
            DeleteDC(to);
    }
    if (!scaled)
        return source;  // the picture at its own size is better than none
    DeleteObject(source);
    return scaled;
}
