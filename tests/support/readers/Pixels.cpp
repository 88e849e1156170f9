#include "tests/support/readers/Pixels.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

// A 32-bit top-down DIB section selected into a memory DC for the life of the object.
class CMemoryBitmap {
public:
    CMemoryBitmap(int width, int height) : width(width), height(height), bits(0)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(NULL);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        previous = SelectObject(dc, bitmap);
    }
    ~CMemoryBitmap()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }

    void ReadInto(std::vector<COLORREF>& pixels) const
    {
        GdiFlush();
        const DWORD* source = static_cast<const DWORD*>(bits);
        pixels.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i) {
            DWORD bgr = source[i];
            pixels[i] = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
        }
    }

    int width, height;
    void* bits;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

}  // namespace

CPixels CPixels::OfScreen(const RECT& area)
{
    HDC screen = GetDC(NULL);
    CPixels result = FromDC(screen, area.right - area.left, area.bottom - area.top, area.left, area.top);
    ReleaseDC(NULL, screen);
    return result;
}

CPixels CPixels::OfScreenOnceShown(const RECT& area, const std::function<bool(const CPixels&)>& shown,
                                   const char* what, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    CPixels last = OfScreen(area);
    for (;;) {
        Sleep(100);
        CPixels now = OfScreen(area);
        if (now == last && shown(now))
            return now;
        if (GetTickCount() - start > timeoutMs) {
            fprintf(stderr, "gave up after %lu ms waiting for %s\n", static_cast<unsigned long>(timeoutMs), what);
            return now;
        }
        last = now;
    }
}

CPixels CPixels::OfPrintClient(HWND window, COLORREF background)
{
    RECT client;
    GetClientRect(window, &client);
    return OfDrawing(client.right, client.bottom, [&](HDC dc) {
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
}

CPixels CPixels::OfDrawing(int width, int height, const std::function<void(HDC)>& draw)
{
    CMemoryBitmap memory(width, height);
    draw(memory.dc);
    CPixels result;
    result.width = width;
    result.height = height;
    memory.ReadInto(result.pixels);
    return result;
}

CPixels CPixels::OfBitmap(HBITMAP bitmap)
{
    BITMAP size = {};
    GetObjectA(bitmap, sizeof(size), &size);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    CPixels result = FromDC(dc, size.bmWidth, size.bmHeight, 0, 0);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return result;
}

CPixels CPixels::FromDC(HDC dc, int width, int height, int left, int top)
{
    CMemoryBitmap memory(width, height);
    BitBlt(memory.dc, 0, 0, width, height, dc, left, top, SRCCOPY);
    CPixels result;
    result.width = width;
    result.height = height;
    memory.ReadInto(result.pixels);
    return result;
}

int CPixels::Count(COLORREF color) const
{
    RECT all = {0, 0, width, height};
    return CountIn(color, all);
}

int CPixels::CountIn(COLORREF color, const RECT& part) const
{
    int count = 0;
    for (int y = part.top < 0 ? 0 : part.top; y < part.bottom && y < height; ++y) {
        for (int x = part.left < 0 ? 0 : part.left; x < part.right && x < width; ++x)
            count += At(x, y) == color;
    }
    return count;
}

bool CPixels::operator==(const CPixels& other) const
{
    return width == other.width && height == other.height && pixels == other.pixels;
}

RECT ScreenRectOfClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

int CountPixels(const RECT& screen, COLORREF colour)
{
    if (screen.right <= screen.left || screen.bottom <= screen.top)
        return 0;
    return CPixels::OfScreen(screen).Count(colour);
}

int CountNear(const RECT& screen, COLORREF colour)
{
    int count = 0;
    for (COLORREF pixel : CPixels::OfScreen(screen).pixels) {
        bool close = true;
        for (int shift = 0; shift < 24; shift += 8)
            close = close && abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) <= 24;
        count += close;
    }
    return count;
}
