#include "controls/BitmapButton.h"

#include "controls/ButtonAccessible.h"
#include "controls/FocusCues.h"
#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/ScaledBitmap.h"
#include "framework/SystemColours.h"

#include <vssym32.h>

namespace trellwick {

namespace {

// In a mirrored dialog the DC is mirrored too; the pictures are not.
void DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y)
{
    if (!list)
        return;
    const DWORD layout = GetLayout(dc);
    if (layout & LAYOUT_RTL)
        SetLayout(dc, layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    ImageList_Draw(list, index, dc, x, y, ILD_NORMAL);
    if (layout & LAYOUT_RTL)
        SetLayout(dc, layout);
}

// A line of width pixels inside rect, which then lies inside the line.
void FrameWith(HDC dc, RECT& rect, int colour, int width)
{
    for (int pixel = 0; pixel < width; ++pixel) {
        FrameRect(dc, &rect, ModeBrush(colour));
        InflateRect(&rect, -1, -1);
    }
}

}  // namespace

HIMAGELIST LoadImageStripForDpi(HINSTANCE instance, UINT bitmapId, int imageWidth, UINT dpi)
{
    CUniqueBitmap strip(LoadBitmapForDpi(instance, bitmapId, dpi, imageWidth));
    BITMAP size = {};
    if (!strip || !GetObjectA(strip.Get(), sizeof(size), &size))
        return NULL;
    const int width = ScaleToDpi(imageWidth, dpi);
    // The fourth argument is the image count: a strip 96 pixels wide with 24-pixel images makes
    // room for 4. ImageList_Add copies the pixels, so the strip can be freed on return.
    CUniqueImageList list(ImageList_Create(width, size.bmHeight, ILC_COLOR24, size.bmWidth / width, 1));
    if (list && ImageList_Add(list.Get(), strip.Get(), NULL) == -1)
        list.Reset(NULL);
    return list.Detach();
}

CBitmapButton::CBitmapButton(DWORD options, HIMAGELIST imageList)
    // Hot under the pointer in either mode, as version 6 buttons are; only
    // hover mode's pictures and frame follow it.
    : CEnhancedButton(EBS_PRESSED_LOOK | EBS_TRACK_HOVER | (options & BBO_TRACK_HOVER ? EBS_POINTER_ONLY : 0) |
                      (options & BBO_REPEAT_CLICKS ? EBS_AUTO_REPEAT : 0)),
      options(options), sharedImageList(NULL), normalImage(-1), pushedImage(-1), focusImage(-1),
      disabledImage(-1), stripInstance(NULL), stripId(0), stripWidth(0)
{
    if (options & BBO_SHARED_IMAGELIST)
        sharedImageList = imageList;
    else
        this->imageList.Reset(imageList);
}

BOOL CBitmapButton::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (msg == WM_CREATE && RunHandler(this, result, [&] { return HandleCreate(); }))
        return TRUE;
    // The mouse to the tooltip, erasing, painting, the focus, WM_ENABLE, the
    // UI state, the accessible object, and the press, the pointer, Space and
    // the repeat of the layer's kinds the options ask for.
    return CEnhancedButton::RouteMessage(hwnd, msg, wParam, lParam, result, mapId);
}

LRESULT CBitmapButton::HandleCreate()
{
    PrepareWindow();
    handled = FALSE;  // the button's own procedure creates the button
    return 0;
}

void CBitmapButton::PaintControl(HDC dc)
{
    PaintButton(dc);  // the picture covers everything
}

CAccessibleProxy* CBitmapButton::MakeAccessible()
{
    return CButtonAccessible::CreateW(hwnd, &spokenText);
}

void CBitmapButton::PaintButton(HDC dc)
{
    if (PaintUsersLook(dc))
        return;
    int index = normalImage;
    if (pressed)
        index = pushedImage;
    else if (InHoverMode() ? IsHovering() : focused)
        index = focusImage;
    else if (!IsWindowEnabled(hwnd))
        index = disabledImage;
    if (index == -1)
        index = normalImage;

    const bool framed = (options & (BBO_EDGE_THIN | BBO_EDGE_THICK)) != 0;
    const int offset = (pressed && framed && pushedImage == -1) ? 1 : 0;
    DrawImage(ImageList(), index, dc, offset, offset);
    if (!framed)
        return;

    RECT rect;
    GetClientRect(hwnd, &rect);
    const bool thin = (options & BBO_EDGE_THIN) != 0;
    if (pressed)
        DrawEdge(dc, &rect, thin ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (!InHoverMode() || IsHovering())
        DrawEdge(dc, &rect, thin ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    if (!InHoverMode() && focused && ShowsFocusCues(hwnd)) {
        const UINT dpi = WindowDpi(hwnd);
        InflateRect(&rect, -2 * SystemMetricForDpi(SM_CXEDGE, dpi), -2 * SystemMetricForDpi(SM_CYEDGE, dpi));
        DrawFocusRect(dc, &rect);
    }
}

bool CBitmapButton::PaintUsersLook(HDC dc)
{
    // Dark has no visual style to draw the face: the same frames, in the dark palette.
    if (IsHighContrastOn() || DrawsDark()) {
        PaintHighContrastFace(dc);
        return true;
    }
    const HTHEME data = theme.For(hwnd, L"BUTTON", ControlDpi());
    return data && PaintThemedFace(dc, data);
}

int CBitmapButton::PlainImage() const
{
    return !IsWindowEnabled(hwnd) && disabledImage != -1 ? disabledImage : normalImage;
}

void CBitmapButton::PaintHighContrastFace(HDC dc)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const int offset = pressed ? 1 : 0;
    DrawImage(ImageList(), PlainImage(), dc, offset, offset);
    // Three lines round the picture: the state, the press and the focus,
    // which high contrast always shows.
    const bool lit = pressed || (InHoverMode() ? IsHovering() : focused);
    const int line = ScaleToDpi(1, WindowDpi(hwnd));
    FrameWith(dc, rect, !enabled ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHT : COLOR_BTNTEXT, line);
    FrameWith(dc, rect, pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE, line);
    FrameWith(dc, rect, !InHoverMode() && focused ? COLOR_BTNTEXT : COLOR_BTNFACE, line);
}

bool CBitmapButton::PaintThemedFace(HDC dc, HTHEME data)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    int state = PBS_NORMAL;
    if (!IsWindowEnabled(hwnd))
        state = PBS_DISABLED;
    else if (pressed)
        state = PBS_PRESSED;
    else if (IsHovering())
        state = PBS_HOT;
    else if (IsDialogDefault(hwnd))
        state = PBS_DEFAULTED;  // the focus shows by its rectangle, below
    if (!DrawThemePart(data, hwnd, dc, BP_PUSHBUTTON, state, rect))
        return false;
    // The picture in the middle of the face, cut to it.
    const RECT face = ThemePartContent(data, dc, BP_PUSHBUTTON, state, rect);
    int width = 0, height = 0;
    if (ImageList())
        ImageList_GetIconSize(ImageList(), &width, &height);
    const int offset = pressed ? 1 : 0;
    SaveDC(dc);
    IntersectClipRect(dc, face.left, face.top, face.right, face.bottom);
    DrawImage(ImageList(), PlainImage(), dc, (face.left + face.right - width) / 2 + offset,
              (face.top + face.bottom - height) / 2 + offset);
    RestoreDC(dc, -1);
    if (!InHoverMode() && focused && ShowsFocusCues(hwnd))
        DrawFocusRect(dc, &face);
    return true;
}

void CBitmapButton::DropColourResources()
{
    theme.Close();
}

void CBitmapButton::PrepareWindow()
{
    CEnhancedButton::PrepareWindow();  // the owner-draw type bits
    FollowDpi(ControlDpi());  // the images of LoadImageStrip
    if (toolTipText)
        toolTip.Show(hwnd, toolTipText.Get(), NULL, 0);
    if (ImageList() && (options & BBO_FIT_TO_IMAGE))
        FitToImage();
}

void CBitmapButton::TakeImageList(HIMAGELIST list)
{
    sharedImageList = NULL;
    imageList.Reset(list);
    ImagesChanged();
}

void CBitmapButton::ShareImageList(HIMAGELIST list)
{
    // The owned list must go for more than its memory: ImageList() prefers it and would hide the
    // shared one.
    imageList.Reset(NULL);
    sharedImageList = list;
    ImagesChanged();
}

void CBitmapButton::FollowDpi(UINT dpi)
{
    if (!stripId)
        return;
    // Images that cannot be made leave those shown, the button fitted to them again.
    HIMAGELIST images = LoadImageStripForDpi(stripInstance, stripId, stripWidth, dpi);
    if (images)
        TakeImageList(images);
    else
        ImagesChanged();
}

void CBitmapButton::ImagesChanged()
{
    if ((options & BBO_FIT_TO_IMAGE) && IsWindow(hwnd))
        FitToImage();
}

bool CBitmapButton::AssignToolTipText(const char* text)
{
    if (!text)
        return AssignToolTipTextW(NULL);
    if (!CopyText(text, toolTipText) || !WidenText(text, spokenText)) {
        toolTipText.Reset(NULL);
        spokenText.Reset(NULL);
        NotifyChange(EVENT_OBJECT_NAMECHANGE);  // without a text now
        return false;
    }
    toolTip.Show(hwnd, toolTipText.Get(), NULL, 0);
    NotifyChange(EVENT_OBJECT_NAMECHANGE);
    return true;
}

bool CBitmapButton::AssignToolTipTextW(const wchar_t* text)
{
    if (!text) {
        toolTipText.Reset(NULL);
        spokenText.Reset(NULL);
        toolTip.Hide();
        NotifyChange(EVENT_OBJECT_NAMECHANGE);
        return true;
    }
    if (!NarrowText(text, toolTipText) || !CopyText(text, spokenText)) {
        toolTipText.Reset(NULL);
        spokenText.Reset(NULL);
        NotifyChange(EVENT_OBJECT_NAMECHANGE);  // without a text now
        return false;
    }
    toolTip.Show(hwnd, text, NULL, 0);  // whole, whatever the code page
    NotifyChange(EVENT_OBJECT_NAMECHANGE);
    return true;
}

void CBitmapButton::SetImageIndexes(int normal, int pushed, int focus, int disabled)
{
    normalImage = normal;
    pushedImage = pushed;
    focusImage = focus;
    disabledImage = disabled;
}

void CBitmapButton::FitToImage()
{
    int width = 0, height = 0;
    if (ImageList() && ImageList_GetIconSize(ImageList(), &width, &height))
        ResizeClientArea(width, height, TRUE);
}

// The client rectangle starts at 0,0, so right and bottom are its width and height.
// AdjustWindowRectEx grows it by the borders: 32 by 32 with a 2-pixel edge becomes -2,-2,34,34,
// and the window is set to 36 by 36.
BOOL CBitmapButton::ResizeClientArea(int width, int height, BOOL redraw)
{
    RECT rect;
    if (!GetClientRect(hwnd, &rect))
        return FALSE;
    if (width != -1)
        rect.right = width;
    if (height != -1)
        rect.bottom = height;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // GetMenu has no defined result for a child window, so a child counts as having no menu.
    const BOOL hasMenu = !(style & WS_CHILD) && GetMenu(hwnd) != NULL;
    if (!AdjustWindowRectEx(&rect, style, hasMenu, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE))))
        return FALSE;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER;
    if (!redraw)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(hwnd, NULL, 0, 0, rect.right - rect.left, rect.bottom - rect.top, flags);
}

CBitmapButton::~CBitmapButton()
{
    Detach();
}

void CBitmapButton::OnDetach(HWND window)
{
    StopPressing(window);
    CEnhancedButton::OnDetach(window);  // the type the button had
}

}  // namespace trellwick
