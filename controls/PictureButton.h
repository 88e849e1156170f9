#pragma once
/// \file
/// The owner-drawn picture button.
#include <windows.h>

#include "../framework/ControlWindow.h"
#include "../framework/OwnerDrawHook.h"

class CButtonAccessible;

/// An owner-drawn push button that draws an 80 x 80 picture (at 96 DPI, and
/// scaled with the DPI) on a blue ground, red while it has the focus, one pixel
/// down and right while it is pushed. The drawing requests come back to it
/// reflected by its parent.
class CPictureButton : public CControlWindow, public COwnerDrawHook<CPictureButton> {
public:
    /// The picture's width and height in pixels.
    enum { pictureSize = 80 };

    /// The picture is loaded here, from the program's bitmap resource pictureId
    /// (appState.resourceInstance, so after CAppState::Init), at the system's DPI.
    explicit CPictureButton(UINT pictureId);
    /// Deletes the picture.
    ~CPictureButton();

    /// The picture at the button's DPI when it is another one: at set-up, and
    /// when the dialog's DPI changes. Keeps the old picture when the new one
    /// cannot be made.
    void ScaleForDpi(UINT dpi);

    /// The button's map: the reflected owner-draw messages, a default answer to
    /// every other reflected message, and the accessible object.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    /// Retires the accessible object with the window.
    void OnLastMessage(HWND lastHwnd);
    /// Draws the ground and the picture for the item's state.
    void HandleDrawItem(DRAWITEMSTRUCT* item);
    /// The client area's accessible object, named by the label before the button.
    LRESULT HandleGetObject(WPARAM wParam, LPARAM lParam);

    BOOL handled;     ///< the handled flag of the map's entries
    HBITMAP picture;  ///< owned; null when it could not be loaded
    UINT pictureId;   ///< the bitmap resource it is loaded from
    UINT pictureDpi;  ///< the DPI the picture is scaled for
    CButtonAccessible* accessible;  ///< made at the first request; one reference, until the window goes

private:
    void RetireAccessible();
};
