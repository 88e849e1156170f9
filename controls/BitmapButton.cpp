#include "controls/BitmapButton.h"

#include "controls/ButtonAccessible.h"
#include "controls/FocusCues.h"
#include "controls/TrackMouseLeave.h"
#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/ScaledBitmap.h"
#include "framework/SystemColours.h"

#include <vssym32.h>

namespace trellwick {

namespace {

const UINT_PTR FIRST_REPEAT_TIMER = 1000;
const UINT_PTR REPEAT_TIMER = 1001;
const UINT FALLBACK_PERIOD = 250;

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

UINT FirstRepeatPeriod(bool read, UINT delay)
{
    return read ? (delay + 1) * 250 : FALLBACK_PERIOD;
}

UINT RepeatPeriod(bool read, UINT speed)
{
    return read ? 10000 / (speed * 10 + 25) : FALLBACK_PERIOD;
}

HIMAGELIST LoadImageStripForDpi(HINSTANCE instance, UINT bitmapId, int imageWidth, UINT dpi)
{
    CUniqueBitmap strip(LoadBitmapForDpi(instance, bitmapId, dpi, imageWidth));
    BITMAP size = {};
    if (!strip || !GetObjectA(strip.Get(), sizeof(size), &size))
        return NULL;
    const int width = ScaleToDpi(imageWidth, dpi);
    CUniqueImageList list(ImageList_Create(width, size.bmHeight, ILC_COLOR24, size.bmWidth / width, 1));
    if (list && ImageList_Add(list.Get(), strip.Get(), NULL) == -1)
        list.Reset(NULL);
    return list.Detach();
}

CBitmapButton::CBitmapButton(DWORD options, HIMAGELIST imageList)
    : CEnhancedButton(0), options(options), sharedImageList(NULL), normalImage(-1), pushedImage(-1), focusImage(-1),
      disabledImage(-1)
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
    // The mouse to the tooltip, erasing, painting, the focus, WM_ENABLE, the UI
    // state and the accessible object: each message meets these where the
    // button's list has them, as none of them shares a message with the
    // entries below but the tooltip, which is first and lets it go on.
    if (CEnhancedButton::RouteMessage(hwnd, msg, wParam, lParam, result, mapId))
        return TRUE;
    if (msg == WM_LBUTTONDOWN && RunHandler(this, result, [&] { return HandleLButtonDown(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_LBUTTONDBLCLK && RunHandler(this, result, [&] { return HandleLButtonDblClk(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_LBUTTONUP && RunHandler(this, result, [&] { return HandleLButtonUp(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_CAPTURECHANGED && RunHandler(this, result, [&] { return HandleCaptureChanged(); }))
        return TRUE;
    if (msg == WM_MOUSEMOVE && RunHandler(this, result, [&] { return HandleMouseMove(PointOf(lParam)); }))
        return TRUE;
    if (msg == WM_MOUSELEAVE && RunHandler(this, result, [&] { return HandleMouseLeave(); }))
        return TRUE;
    if (msg == WM_KEYDOWN && RunHandler(this, result, [&] { return HandleKeyDown(wParam); }))
        return TRUE;
    if (msg == WM_KEYUP && RunHandler(this, result, [&] { return HandleKeyUp(wParam); }))
        return TRUE;
    if (msg == WM_TIMER && RunHandler(this, result, [&] { return HandleTimer(wParam); }))
        return TRUE;
    if (msg == BM_GETSTATE && RunHandler(this, result, [&] { return HandleGetState(); }))
        return TRUE;
    return FALSE;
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
    return CButtonAccessible::Create(hwnd, &toolTipText);
}

LRESULT CBitmapButton::HandleCaptureChanged()
{
    if (pressed) {
        pressed = 0;
        StateChanged();
    }
    handled = FALSE;
    return 0;
}

LRESULT CBitmapButton::HandleMouseLeave()
{
    if (hovering) {
        hovering = 0;
        StateChanged();
    }
    return 0;
}

LRESULT CBitmapButton::HandleGetState()
{
    // The button's own procedure knows the focus; the look is the object's.
    LRESULT state = CallWindowProcA(prevProc, hwnd, BM_GETSTATE, 0, 0) & ~(BST_PUSHED | BST_HOT);
    if (pressed)
        state |= BST_PUSHED;
    if (hovering)
        state |= BST_HOT;
    return state;
}

LRESULT CBitmapButton::HandleLButtonDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (InHoverMode())
        SetCapture(hwnd);
    else
        result = CallWindowProcA(prevProc, hwnd, msg, wParam, lParam);  // takes the focus and the capture
    if (GetCapture() == hwnd) {
        pressed = 1;
        StateChanged();
    }
    if (options & BBO_REPEAT_CLICKS) {
        UINT delay = 0;
        const bool read = SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0) != FALSE;
        SetTimer(hwnd, FIRST_REPEAT_TIMER, FirstRepeatPeriod(read, delay), NULL);
    }
    return result;
}

LRESULT CBitmapButton::HandleLButtonDblClk(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!InHoverMode())
        result = CallWindowProcA(prevProc, hwnd, msg, wParam, lParam);
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    if (!pressed) {
        pressed = 1;
        StateChanged();
    }
    return result;
}

LRESULT CBitmapButton::HandleLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!InHoverMode())
        result = CallWindowProcA(prevProc, hwnd, msg, wParam, lParam);  // releases the capture and clicks
    if (GetCapture() == hwnd) {
        if (InHoverMode() && pressed)
            SendClick();
        ReleaseCapture();  // WM_CAPTURECHANGED clears pressed
    }
    return result;
}

LRESULT CBitmapButton::HandleMouseMove(POINT point)
{
    if (GetCapture() == hwnd) {
        // The pressed look follows the pointer while the button is held.
        ClientToScreen(hwnd, &point);
        RECT frame;
        GetWindowRect(hwnd, &frame);
        const DWORD inside = PtInRect(&frame, point) ? 1 : 0;
        if (inside != pressed) {
            pressed = inside;
            StateChanged();
        }
    } else if (InHoverMode() && !hovering) {
        hovering = 1;
        StateChanged();
        TrackMouseLeave(*this);
    }
    handled = FALSE;
    return 0;
}

LRESULT CBitmapButton::HandleKeyDown(WPARAM key)
{
    if (key != VK_SPACE) {
        handled = FALSE;
        return 0;
    }
    if (InHoverMode())
        return 0;  // Space does nothing in hover mode
    if (!pressed) {
        pressed = 1;
        StateChanged();
    }
    handled = FALSE;
    return 0;
}

LRESULT CBitmapButton::HandleKeyUp(WPARAM key)
{
    if (key != VK_SPACE) {
        handled = FALSE;
        return 0;
    }
    if (InHoverMode())
        return 0;
    if (pressed) {
        pressed = 0;
        StateChanged();
    }
    handled = FALSE;  // the button's own procedure clicks on release
    return 0;
}

LRESULT CBitmapButton::HandleTimer(WPARAM timerId)
{
    if (timerId == FIRST_REPEAT_TIMER) {
        KillTimer(hwnd, FIRST_REPEAT_TIMER);
        if (pressed) {
            SendClick();
            UINT speed = 0;
            const bool read = SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0) != FALSE;
            SetTimer(hwnd, REPEAT_TIMER, RepeatPeriod(read, speed), NULL);
        }
    } else if (timerId == REPEAT_TIMER) {
        if (pressed)
            SendClick();
        else if (GetCapture() != hwnd)
            KillTimer(hwnd, REPEAT_TIMER);  // held outside the button, the timer waits without clicking
    }
    return 0;
}

void CBitmapButton::PaintButton(HDC dc)
{
    if (PaintUsersLook(dc))
        return;
    int index = normalImage;
    if (pressed)
        index = pushedImage;
    else if (InHoverMode() ? hovering : focused)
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
    else if (!InHoverMode() || hovering)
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
    const HTHEME data = theme.For(hwnd, L"BUTTON");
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
    const bool lit = pressed || (InHoverMode() ? hovering : focused);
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
    else if (InHoverMode() && hovering)
        state = PBS_HOT;
    else if (!InHoverMode() && focused)
        state = PBS_DEFAULTED;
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
    CEnhancedButton::PrepareWindow();  // the owner-draw type bits, then the tooltip
    if (toolTipText)
        ShowToolText(toolTipText.Get(), NULL, 0);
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
    imageList.Reset(NULL);
    sharedImageList = list;
    ImagesChanged();
}

void CBitmapButton::ImagesChanged()
{
    if ((options & BBO_FIT_TO_IMAGE) && IsWindow(hwnd))
        FitToImage();
}

bool CBitmapButton::AssignToolTipText(const char* text)
{
    if (!text) {
        toolTipText.Reset(NULL);
        if (toolTip.IsWanted())
            toolTip.Activate(FALSE);
        NotifyChange(EVENT_OBJECT_NAMECHANGE);
        return true;
    }
    if (!CopyText(text, toolTipText)) {
        NotifyChange(EVENT_OBJECT_NAMECHANGE);  // without a text now
        return false;
    }
    ShowToolText(toolTipText.Get(), NULL, 0);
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
    KillTimer(window, FIRST_REPEAT_TIMER);
    KillTimer(window, REPEAT_TIMER);
    if (GetCapture() == window)
        ReleaseCapture();
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
        // Drawn by the button again; the default one of its dialog shows as such.
        const LRESULT defaultId = SendMessageA(GetParent(window), DM_GETDEFID, 0, 0);
        const bool isDefault = HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == GetDlgCtrlID(window);
        SetWindowLongA(window, GWL_STYLE, (style & ~BS_TYPEMASK) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
    }
    CEnhancedControl::OnDetach(window);
}

}  // namespace trellwick
