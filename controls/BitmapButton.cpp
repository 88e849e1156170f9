#include "controls/BitmapButton.h"

#include "controls/ButtonAccessible.h"
#include "controls/TrackMouseLeave.h"
#include "framework/Dpi.h"
#include "framework/Memory.h"
#include "framework/PaintScope.h"
#include "framework/ScaledBitmap.h"

namespace {

const UINT_PTR FIRST_REPEAT_TIMER = 1000;
const UINT_PTR REPEAT_TIMER = 1001;
const UINT FALLBACK_PERIOD = 250;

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
    HBITMAP strip = LoadBitmapForDpi(instance, bitmapId, dpi, imageWidth);
    BITMAP size = {};
    if (!strip || !GetObjectA(strip, sizeof(size), &size)) {
        if (strip)
            DeleteObject(strip);
        return NULL;
    }
    const int width = ScaleToDpi(imageWidth, dpi);
    HIMAGELIST list = ImageList_Create(width, size.bmHeight, ILC_COLOR24, size.bmWidth / width, 1);
    if (list && ImageList_Add(list, strip, NULL) == -1) {
        ImageList_Destroy(list);
        list = NULL;
    }
    DeleteObject(strip);
    return list;
}

CBitmapButton::CBitmapButton(DWORD options, HIMAGELIST imageList)
    : options(options), imageList(imageList), normalImage(-1), pushedImage(-1), focusImage(-1), disabledImage(-1),
      toolTipText(0), hovering(0), focused(0), pressed(0), accessible(0)
{
}

CBitmapButton::~CBitmapButton()
{
    RetireAccessible();
    if (!(options & BBO_SHARED_IMAGELIST) && imageList && ImageList_Destroy(imageList))
        imageList = 0;
    MemFree(toolTipText);
    toolTipText = 0;
}

BOOL CBitmapButton::RouteMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    BOOL handled = TRUE;
    if (msg == WM_CREATE) {
        PrepareWindow();  // then on to the button's own procedure
        return FALSE;
    }
    if (msg >= WM_MOUSEFIRST && msg <= WM_XBUTTONDBLCLK)
        toolTip.RelayEvent(window, msg, wParam, lParam);  // and the entries below still see it
    if (msg == WM_ERASEBKGND) {
        result = 1;  // the picture covers everything
        return TRUE;
    }
    if (msg == WM_PAINT || msg == WM_PRINTCLIENT) {
        if (wParam) {
            PaintButton(reinterpret_cast<HDC>(wParam));
        } else {
            CPaintScope paint(window);
            PaintButton(paint.hdc);
        }
        result = 0;
        return TRUE;
    }
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        focused = msg == WM_SETFOCUS;
        Repaint();
        return FALSE;
    }
    if (msg == WM_LBUTTONDOWN) {
        result = HandleLButtonDown(msg, wParam, lParam);
        return TRUE;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        result = HandleLButtonDblClk(msg, wParam, lParam);
        return TRUE;
    }
    if (msg == WM_LBUTTONUP) {
        result = HandleLButtonUp(msg, wParam, lParam);
        return TRUE;
    }
    if (msg == WM_CAPTURECHANGED) {
        if (pressed) {
            pressed = 0;
            Repaint();
        }
        return FALSE;
    }
    if (msg == WM_ENABLE) {
        Repaint();
        return FALSE;
    }
    if (msg == WM_MOUSEMOVE) {
        HandleMouseMove(lParam);
        return FALSE;
    }
    if (msg == WM_MOUSELEAVE) {
        if (hovering) {
            hovering = 0;
            Repaint();
        }
        result = 0;
        return TRUE;
    }
    if (msg == WM_KEYDOWN) {
        result = HandleKeyDown(wParam, handled);
        return handled;
    }
    if (msg == WM_KEYUP) {
        result = HandleKeyUp(wParam, handled);
        return handled;
    }
    if (msg == WM_TIMER) {
        result = HandleTimer(wParam);
        return TRUE;
    }
    if (msg == WM_UPDATEUISTATE) {
        result = 0;  // the button's own procedure would paint focus cues over the picture
        return TRUE;
    }
    // Last, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT) {
        result = HandleGetObject(wParam, lParam, handled);
        return handled;
    }
    return FALSE;
}

void CBitmapButton::OnLastMessage(HWND)
{
    RetireAccessible();
}

void CBitmapButton::RetireAccessible()
{
    if (!accessible)
        return;
    accessible->Retire();
    accessible = 0;
}

LRESULT CBitmapButton::HandleGetObject(WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    if (!IsClientObjectRequest(lParam)) {
        handled = FALSE;
        return 0;
    }
    if (!accessible)
        accessible = CButtonAccessible::Create(hwnd, &toolTipText);
    if (!accessible) {
        handled = FALSE;  // the button's own answer is better than none
        return 0;
    }
    return accessible->Answer(wParam);
}

void CBitmapButton::Repaint()
{
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

void CBitmapButton::SendClick()
{
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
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
        Repaint();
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
        Repaint();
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

void CBitmapButton::HandleMouseMove(LPARAM lParam)
{
    if (GetCapture() == hwnd) {
        // The pressed look follows the pointer while the button is held.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &point);
        RECT frame;
        GetWindowRect(hwnd, &frame);
        const DWORD inside = PtInRect(&frame, point) ? 1 : 0;
        if (inside != pressed) {
            pressed = inside;
            Repaint();
        }
    } else if (InHoverMode() && !hovering) {
        hovering = 1;
        Repaint();
        TrackMouseLeave(*this);
    }
}

LRESULT CBitmapButton::HandleKeyDown(WPARAM wParam, BOOL& handled)
{
    handled = FALSE;
    if (wParam != VK_SPACE)
        return 0;
    if (InHoverMode()) {
        handled = TRUE;  // Space does nothing in hover mode
        return 0;
    }
    if (!pressed) {
        pressed = 1;
        Repaint();
    }
    return 0;
}

LRESULT CBitmapButton::HandleKeyUp(WPARAM wParam, BOOL& handled)
{
    handled = FALSE;
    if (wParam != VK_SPACE)
        return 0;
    if (InHoverMode()) {
        handled = TRUE;
        return 0;
    }
    if (pressed) {
        pressed = 0;
        Repaint();
    }
    return 0;  // the button's own procedure clicks on release
}

LRESULT CBitmapButton::HandleTimer(WPARAM wParam)
{
    if (wParam == FIRST_REPEAT_TIMER) {
        KillTimer(hwnd, FIRST_REPEAT_TIMER);
        if (pressed) {
            SendClick();
            UINT speed = 0;
            const bool read = SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0) != FALSE;
            SetTimer(hwnd, REPEAT_TIMER, RepeatPeriod(read, speed), NULL);
        }
    } else if (wParam == REPEAT_TIMER) {
        if (pressed)
            SendClick();
        else if (GetCapture() != hwnd)
            KillTimer(hwnd, REPEAT_TIMER);  // held outside the button, the timer waits without clicking
    }
    return 0;
}

void CBitmapButton::PaintButton(HDC dc)
{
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
    ImageList_Draw(imageList, index, dc, offset, offset, ILD_NORMAL);
    if (!framed)
        return;

    RECT rect;
    GetClientRect(hwnd, &rect);
    const bool thin = (options & BBO_EDGE_THIN) != 0;
    if (pressed)
        DrawEdge(dc, &rect, thin ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (!InHoverMode() || hovering)
        DrawEdge(dc, &rect, thin ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    if (!InHoverMode() && focused) {
        const UINT dpi = WindowDpi(hwnd);
        InflateRect(&rect, -2 * SystemMetricForDpi(SM_CXEDGE, dpi), -2 * SystemMetricForDpi(SM_CYEDGE, dpi));
        DrawFocusRect(dc, &rect);
    }
}

void CBitmapButton::PrepareWindow()
{
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if ((style | BS_OWNERDRAW) != style)
        SetWindowLongA(hwnd, GWL_STYLE, style | BS_OWNERDRAW);
    toolTip.Create(hwnd);
    if (IsWindow(toolTip.tipWindow) && toolTipText) {
        toolTip.Activate(TRUE);
        toolTip.AddTool(hwnd, toolTipText, NULL, 0);
    }
    if (imageList && (options & BBO_FIT_TO_IMAGE))
        FitToImage();
}

HIMAGELIST CBitmapButton::AssignImageList(HIMAGELIST list)
{
    HIMAGELIST old = imageList;
    imageList = list;
    if ((options & BBO_FIT_TO_IMAGE) && IsWindow(hwnd))
        FitToImage();
    return old;
}

bool CBitmapButton::AssignToolTipText(const char* text)
{
    MemFree(toolTipText);
    toolTipText = 0;
    if (!text) {
        if (IsWindow(toolTip.tipWindow))
            toolTip.Activate(FALSE);
        return true;
    }
    char* copy = static_cast<char*>(MemRealloc(0, lstrlenA(text) + 1));
    if (!copy)
        return false;
    lstrcpyA(copy, text);
    toolTipText = copy;
    if (IsWindow(toolTip.tipWindow)) {
        toolTip.Activate(TRUE);
        toolTip.AddTool(hwnd, toolTipText, NULL, 0);
    }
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
    if (ImageList_GetIconSize(imageList, &width, &height))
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
