#pragma once
/// \file
/// The owner-drawn picture button.
#include <windows.h>

#include "EnhancedControl.h"
#include "../framework/Handles.h"
#include "../framework/OwnerDrawHook.h"
#include "../framework/VisualStyle.h"

namespace trellwick {

/// An owner-drawn push button that draws an 80 x 80 picture (at 96 DPI, and
/// scaled with the DPI) on a blue ground, red while it has the focus, one pixel
/// down and right while it is pushed. With visual styles the theme draws the
/// button's edge round the ground; in high contrast the ground is the button
/// face colour, the highlight colour while it has the focus. The drawing
/// requests come back to it reflected by its parent. The picture follows the
/// button's DPI.
class CPictureButton : public CEnhancedControl, public COwnerDrawHook<CPictureButton> {
public:
    /// The picture's width and height in pixels.
    enum { pictureSize = 80 };

    /// The picture is loaded here, from the program's bitmap resource pictureId
    /// (appState.resourceInstance, so after CAppState::Init), at the system's DPI.
    explicit CPictureButton(UINT pictureId);

    /// The picture at dpi when it is another one; the button asks it itself,
    /// at set-up and at a change of its DPI. Keeps the old picture when the
    /// new one cannot be made.
    void ScaleForDpi(UINT dpi);

    /// The button's map: the reflected owner-draw messages, a default answer to
    /// every other reflected message, then the shared entries.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;
    /// Once after binding: the picture at the button's DPI.
    void PrepareWindow() override;
    /// Draws the ground and the picture for the item's state.
    void HandleDrawItem(DRAWITEMSTRUCT* item);

    /// Null when it could not be loaded.
    HBITMAP Picture() const { return picture.Get(); }
    /// The DPI the picture is scaled for.
    UINT PictureDpi() const { return pictureDpi; }

private:
    CAccessibleProxy* MakeAccessible() override;
    void DropColourResources() override;
    void FollowDpi(UINT dpi) override;
    // The theme's button edge over the item, for its state; the area inside
    // it, which is the whole item without visual styles or in high contrast;
    // themed tells whether the theme drew it.
    RECT DrawThemedEdge(const DRAWITEMSTRUCT& item, bool& themed);

    CThemeHandle theme;

    CUniqueBitmap picture;
    UINT pictureId;   // the bitmap resource it is loaded from
    UINT pictureDpi;
};

}  // namespace trellwick
