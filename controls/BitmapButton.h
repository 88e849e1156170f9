#pragma once
/// \file
/// The bitmap button: a push button that shows one of four images by its state.
#include <windows.h>
#include <commctrl.h>

#include "EnhancedButton.h"
#include "../framework/Handles.h"
#include "../framework/TextCopy.h"
#include "../framework/VisualStyle.h"

namespace trellwick {

/// Options of a bitmap button (options).
enum {
    BBO_TRACK_HOVER = 0x01,       ///< the focus image and the frame follow the pointer
    BBO_EDGE_THIN = 0x02,         ///< a one-line 3D frame, and a focus rectangle
    BBO_EDGE_THICK = 0x04,        ///< a two-line 3D frame, and a focus rectangle
    BBO_FIT_TO_IMAGE = 0x08,      ///< the client area takes the size of one image
    BBO_SHARED_IMAGELIST = 0x10,  ///< the constructor's image list is shared, not taken
    BBO_REPEAT_CLICKS = 0x20      ///< held down, the button clicks at the keyboard repeat rate
};

/// A strip of images of imageWidth each from a bitmap resource, as an image
/// list at the DPI given (scaled once when it is not 96); the caller owns it,
/// null when the bitmap cannot be loaded.
HIMAGELIST LoadImageStripForDpi(HINSTANCE instance, UINT bitmapId, int imageWidth, UINT dpi);

/// A push button that paints one of four images of an image list by its state
/// (normal, pushed, focused or hovered, disabled), with an optional frame,
/// focus rectangle, tooltip and click repetition. With visual styles the
/// theme draws the button's face and state round the normal (or disabled)
/// image; in high contrast that image shows inside frames of the highlight and
/// button text colours. A click reaches the parent
/// as the button's usual BN_CLICKED. The button owns the image list it takes
/// and its tooltip text, and frees them with itself.
class CBitmapButton : public CEnhancedButton {
public:
    /// An unbound button with the BBO_ options and an image list, which may be
    /// null: taken, or shared with BBO_SHARED_IMAGELIST.
    CBitmapButton(DWORD options, HIMAGELIST imageList);
    /// Gives the button back (Detach) before its images go.
    ~CBitmapButton();

    /// The button's map: its creation, then the button layer's entries, with
    /// the pressed look, and with the options the hot look, presses by the
    /// pointer alone (BBO_TRACK_HOVER) and repeated clicks
    /// (BBO_REPEAT_CLICKS); the rest goes to the button.
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;

    /// Once after binding: makes the button owner-drawn, creates the tooltip and
    /// with BBO_FIT_TO_IMAGE sizes it to one image.
    void PrepareWindow() override;
    /// Draws the image of the present state, and the frame and focus rectangle.
    void PaintButton(HDC dc);
    /// Takes list as the button's images, to be destroyed with the button or
    /// when another list replaces it; a list the button had taken goes now.
    void TakeImageList(HIMAGELIST list);
    /// Shows list, which stays the caller's and must outlive its use here; a
    /// list the button had taken goes now.
    void ShareImageList(HIMAGELIST list);
    /// Takes its images from a strip of imageWidth each (at 96 DPI) in the
    /// bitmap resource bitmapId of instance, loaded at the button's DPI now
    /// (or at set-up) and again at each change of it: LoadImageStripForDpi.
    /// Images that cannot be loaded leave the ones shown. False when none
    /// could be loaded now.
    bool LoadImageStrip(HINSTANCE instance, UINT bitmapId, int imageWidth)
    {
        stripInstance = instance;
        stripId = bitmapId;
        stripWidth = imageWidth;
        const HIMAGELIST shown = ImageList();
        if (hwnd)
            FollowDpi(ControlDpi());
        return !hwnd || ImageList() != shown;
    }
    /// Copies the tooltip text (null turns the tooltip off); false when the copy
    /// cannot be allocated, the button then without text.
    bool AssignToolTipText(const char* text);
    /// The same in UTF-16, shown whole by the tooltip and heard whole by
    /// screen readers in any code page (ToolTipText is its copy in the
    /// process's code page; a text given before attaching is shown from that).
    bool AssignToolTipTextW(const wchar_t* text);
    /// The images of the four states; -1 for pushed, focus or disabled shows the normal one.
    void SetImageIndexes(int normal, int pushed, int focus, int disabled);
    /// Sizes the client area to one image of the list.
    void FitToImage();
    /// Sizes the client area; -1 keeps a dimension. FALSE when the window could not be sized.
    BOOL ResizeClientArea(int width, int height, BOOL redraw);

    /// The BBO_ options.
    DWORD Options() const { return options; }
    /// The images shown, the button's own or shared.
    HIMAGELIST ImageList() const { return imageList ? imageList.Get() : sharedImageList; }
    /// The button's copy of the tooltip text, or null.
    const char* ToolTipText() const { return toolTipText.Get(); }

private:
    void PaintControl(HDC dc) override;
    CAccessibleProxy* MakeAccessible() override;
    // Stops the repeat and gives the button its push-button type back.
    void OnDetach(HWND window) override;
    void DropColourResources() override;
    // The strip of LoadImageStrip at dpi, taken; the images shown stay when it cannot be loaded.
    void FollowDpi(UINT dpi) override;

    // The look that the user's settings ask for instead of the images'
    // frames: true when it was drawn, in high contrast or by the theme.
    bool PaintUsersLook(HDC dc);
    void PaintHighContrastFace(HDC dc);
    bool PaintThemedFace(HDC dc, HTHEME data);
    // The image without a frame: the disabled one while disabled, else the normal one.
    int PlainImage() const;

    LRESULT HandleCreate();

    bool InHoverMode() const { return (options & BBO_TRACK_HOVER) != 0; }
    void ImagesChanged();

    DWORD options;
    CUniqueImageList imageList;   // taken: destroyed with the button
    HIMAGELIST sharedImageList;   // the caller's, shown while imageList is null
    int normalImage;
    int pushedImage;    // or -1
    int focusImage;     // hovered in hover mode; or -1
    int disabledImage;  // or -1
    CUniqueText toolTipText;
    CUniqueWideText spokenText;  // the same in UTF-16, the screen readers' name
    CThemeHandle theme;
    HINSTANCE stripInstance;  // where LoadImageStrip's images come from
    UINT stripId;             // 0 without a strip
    int stripWidth;
};

}  // namespace trellwick
