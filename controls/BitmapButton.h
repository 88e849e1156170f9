#pragma once
/// \file
/// The bitmap button: a push button that shows one of four images by its state.
#include <windows.h>
#include <commctrl.h>

#include "ToolTipHelper.h"
#include "../framework/ControlWindow.h"

class CButtonAccessible;

/// Options of a bitmap button (options).
enum {
    BBO_TRACK_HOVER = 0x01,       ///< the focus image and the frame follow the pointer
    BBO_EDGE_THIN = 0x02,         ///< a one-line 3D frame, and a focus rectangle
    BBO_EDGE_THICK = 0x04,        ///< a two-line 3D frame, and a focus rectangle
    BBO_FIT_TO_IMAGE = 0x08,      ///< the client area takes the size of one image
    BBO_SHARED_IMAGELIST = 0x10,  ///< the image list is not the button's to destroy
    BBO_REPEAT_CLICKS = 0x20      ///< held down, the button clicks at the keyboard repeat rate
};

/// The period before the first repeated click in milliseconds, from the
/// keyboard delay setting; read tells whether the setting could be read.
UINT FirstRepeatPeriod(bool read, UINT delay);
/// The period between repeated clicks in milliseconds, from the keyboard
/// speed setting; read tells whether the setting could be read.
UINT RepeatPeriod(bool read, UINT speed);

/// A strip of images of imageWidth each from a bitmap resource, as an image
/// list at the DPI given (scaled once when it is not 96); the caller owns it,
/// null when the bitmap cannot be loaded.
HIMAGELIST LoadImageStripForDpi(HINSTANCE instance, UINT bitmapId, int imageWidth, UINT dpi);

/// A push button that paints one of four images of an image list by its state
/// (normal, pushed, focused or hovered, disabled), with an optional frame,
/// focus rectangle, tooltip and click repetition. A click reaches the parent
/// as the button's usual BN_CLICKED. The button owns its image list (unless
/// BBO_SHARED_IMAGELIST) and its tooltip text, and frees them in its destructor.
class CBitmapButton : public CControlWindow {
public:
    /// An unbound button with the BBO_ options and an image list, which may be null.
    CBitmapButton(DWORD options, HIMAGELIST imageList);
    /// Destroys the image list (unless shared) and frees the tooltip text.
    ~CBitmapButton();

    /// The button's map: painting, the pointer, Space, the repeat timers and
    /// the accessible object; the rest goes to the button.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    /// Retires the accessible object with the window.
    void OnLastMessage(HWND lastHwnd);

    /// Once after binding: makes the button owner-drawn, creates the tooltip and
    /// with BBO_FIT_TO_IMAGE sizes it to one image.
    void PrepareWindow();
    /// Draws the image of the present state, and the frame and focus rectangle.
    void PaintButton(HDC dc);
    /// Takes list as the button's images and returns the previous list, which
    /// is then the caller's to destroy.
    HIMAGELIST AssignImageList(HIMAGELIST list);
    /// Copies the tooltip text (null turns the tooltip off); false when the copy
    /// cannot be allocated, the button then without text.
    bool AssignToolTipText(const char* text);
    /// The images of the four states; -1 for pushed, focus or disabled shows the normal one.
    void SetImageIndexes(int normal, int pushed, int focus, int disabled);
    /// Sizes the client area to one image of the list.
    void FitToImage();
    /// Sizes the client area; -1 keeps a dimension. FALSE when the window could not be sized.
    BOOL ResizeClientArea(int width, int height, BOOL redraw);

    /// Presses the button (captures the pointer; starts repeating).
    LRESULT HandleLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam);
    /// A double click presses the button as a click does.
    LRESULT HandleLButtonDblClk(UINT msg, WPARAM wParam, LPARAM lParam);
    /// Releases the button, which clicks when the pointer is still on it.
    LRESULT HandleLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam);
    /// The pressed look follows the pointer while held; hover mode tracks the pointer.
    void HandleMouseMove(LPARAM lParam);
    /// Space shows the pressed image (nothing in hover mode).
    LRESULT HandleKeyDown(WPARAM wParam, BOOL& handled);
    /// Space's release, on which the button clicks (nothing in hover mode).
    LRESULT HandleKeyUp(WPARAM wParam, BOOL& handled);
    /// A repeated click while held down.
    LRESULT HandleTimer(WPARAM wParam);
    /// The client area's accessible object, named by the tooltip text.
    LRESULT HandleGetObject(WPARAM wParam, LPARAM lParam, BOOL& handled);

    DWORD options;          ///< BBO_ flags
    HIMAGELIST imageList;   ///< the images; owned unless BBO_SHARED_IMAGELIST
    int normalImage;        ///< image index at rest
    int pushedImage;        ///< image index while pressed, or -1
    int focusImage;         ///< image index while focused (hovered in hover mode), or -1
    int disabledImage;      ///< image index while disabled, or -1
    CToolTipHelper toolTip; ///< the button's tooltip
    char* toolTipText;      ///< owned copy of the tooltip text, or null
    DWORD hovering : 1;     ///< the pointer is over the button (hover mode)
    DWORD focused : 1;      ///< the button has the focus
    DWORD pressed : 1;      ///< the button shows its pressed look
    CButtonAccessible* accessible;  ///< made at the first request; one reference, until the window goes

private:
    bool InHoverMode() const { return (options & BBO_TRACK_HOVER) != 0; }
    void Repaint();
    void SendClick();
    void RetireAccessible();
};
