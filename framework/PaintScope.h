#pragma once
#include <windows.h>

namespace trellwick {

// BeginPaint for the life of a local object, EndPaint at its end.
class CPaintScope {
public:
    explicit CPaintScope(HWND hwnd) : hwnd(hwnd) { hdc = BeginPaint(hwnd, &ps); }
    ~CPaintScope()
    {
        // Without a DC there is no painting to end.
        if (hdc)
            EndPaint(hwnd, &ps);
        hdc = 0;
    }

    HDC hdc;
    HWND hwnd;
    PAINTSTRUCT ps;

private:
    CPaintScope(const CPaintScope&);
    CPaintScope& operator=(const CPaintScope&);
};

}  // namespace trellwick
