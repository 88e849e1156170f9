#pragma once
#include <windows.h>

#include <functional>
#include <vector>

// The colours of a rectangle of pixels, read from the screen as a user sees
// them, or from what a window paints into a memory DC.
class CPixels {
public:
    // A rectangle of the screen, in screen coordinates.
    static CPixels OfScreen(const RECT& area);
    // The rectangle once it shows what is awaited (shown holds) and stays so
    // between two reads: a paint that a busy machine holds up is waited for.
    // After timeoutMs it says what it waited for and gives the last read.
    static CPixels OfScreenOnceShown(const RECT& area, const std::function<bool(const CPixels&)>& shown,
                                     const char* what, DWORD timeoutMs = 15000);
    // The window's client area as WM_PRINTCLIENT paints it into a memory DC
    // that was filled with background first.
    static CPixels OfPrintClient(HWND window, COLORREF background);
    // What draw paints into a width x height memory DC, 32 bits a pixel.
    static CPixels OfDrawing(int width, int height, const std::function<void(HDC)>& draw);
    // A bitmap's pixels, which must not be selected into a DC.
    static CPixels OfBitmap(HBITMAP bitmap);

    int Count(COLORREF color) const;
    // Count within a rectangle of these pixels' own coordinates.
    int CountIn(COLORREF color, const RECT& part) const;
    COLORREF At(int x, int y) const { return pixels[y * width + x]; }
    bool operator==(const CPixels& other) const;
    bool operator!=(const CPixels& other) const { return !(*this == other); }

    int width;
    int height;
    std::vector<COLORREF> pixels;

private:
    static CPixels FromDC(HDC dc, int width, int height, int left, int top);
};

// The window's client area in screen coordinates.
RECT ScreenRectOfClient(HWND window);
// How many pixels of the screen rectangle show exactly the colour.
int CountPixels(const RECT& screen, COLORREF colour);
// How many are within a few steps of the colour in each channel: smoothed
// text has few of its exact colour.
int CountNear(const RECT& screen, COLORREF colour);
