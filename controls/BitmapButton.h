#pragma once
#include <windows.h>
#include <commctrl.h>

#include "ToolTipHelper.h"
#include "../framework/ControlWindow.h"

class CButtonAccessible;

enum {
    BBO_TRACK_HOVER = 0x01,       // the focus image and the frame follow the pointer
    BBO_EDGE_THIN = 0x02,         // a one-line 3D frame, and a focus rectangle
    BBO_EDGE_THICK = 0x04,        // a two-line 3D frame, and a focus rectangle
    BBO_FIT_TO_IMAGE = 0x08,      // the client area takes the size of one image
    BBO_SHARED_IMAGELIST = 0x10,  // the image list is not the button's to destroy
    BBO_REPEAT_CLICKS = 0x20      // held down, the button clicks at the keyboard repeat rate
};

// Periods of the held-down clicks in milliseconds, from the keyboard delay
// and speed settings; read tells whether the setting could be read.
UINT FirstRepeatPeriod(bool read, UINT delay);
UINT RepeatPeriod(bool read, UINT speed);

// A push button that paints one of four images of an image list by its state
// (normal, pushed, focused or hovered, disabled), with an optional frame,
// focus rectangle, tooltip and click repetition.
class CBitmapButton : public CControlWindow {
public:
    CBitmapButton(DWORD options, HIMAGELIST imageList);
    ~CBitmapButton();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    // Retires the accessible object with the window.
    void OnLastMessage(HWND lastHwnd);

    void PrepareWindow();
    void PaintButton(HDC dc);
    HIMAGELIST AssignImageList(HIMAGELIST list);
    bool AssignToolTipText(const char* text);
    void SetImageIndexes(int normal, int pushed, int focus, int disabled);
    void FitToImage();
    BOOL ResizeClientArea(int width, int height, BOOL redraw);

    LRESULT HandleLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLButtonDblClk(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleMouseMove(LPARAM lParam);
    LRESULT HandleKeyDown(WPARAM wParam, BOOL& handled);
    LRESULT HandleKeyUp(WPARAM wParam, BOOL& handled);
    LRESULT HandleTimer(WPARAM wParam);
    // The client area's accessible object, named by the tooltip text.
    LRESULT HandleGetObject(WPARAM wParam, LPARAM lParam, BOOL& handled);

    DWORD options;
    HIMAGELIST imageList;
    int normalImage;
    int pushedImage;
    int focusImage;
    int disabledImage;
    CToolTipHelper toolTip;
    char* toolTipText;
    DWORD hovering : 1;
    DWORD focused : 1;
    DWORD pressed : 1;
    CButtonAccessible* accessible;  // made at the first request; one reference, until the window goes

private:
    bool InHoverMode() const { return (options & BBO_TRACK_HOVER) != 0; }
    void Repaint();
    void SendClick();
    void RetireAccessible();
};
