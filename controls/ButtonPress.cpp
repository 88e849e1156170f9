// The button layer's press kinds: the pressed look, the hot look, presses
// by the pointer alone and repeated clicks.
#include "controls/EnhancedButton.h"

#include "framework/MessageMap.h"

namespace trellwick {

namespace {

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

BOOL CEnhancedButton::RoutePress(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (!(buttonStyle & (EBS_PRESSED_LOOK | EBS_TRACK_HOVER)))
        return FALSE;
    const bool press = (buttonStyle & EBS_PRESSED_LOOK) != 0;
    if (msg == WM_LBUTTONDOWN && press && RunHandler(this, result, [&] { return HandlePressDown(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_LBUTTONDBLCLK && press &&
        RunHandler(this, result, [&] { return HandlePressDoubleClick(wParam, lParam); }))
        return TRUE;
    if (msg == WM_LBUTTONUP && press && RunHandler(this, result, [&] { return HandlePressUp(msg, wParam, lParam); }))
        return TRUE;
    if (msg == WM_CAPTURECHANGED && press && RunHandler(this, result, [&] { return HandleCaptureChanged(); }))
        return TRUE;
    if (msg == WM_MOUSEMOVE && RunHandler(this, result, [&] { return HandlePointerMove(PointOf(lParam)); }))
        return TRUE;
    if (msg == WM_MOUSELEAVE && (buttonStyle & EBS_TRACK_HOVER) &&
        RunHandler(this, result, [&] { return HandlePointerLeave(); }))
        return TRUE;
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && wParam == VK_SPACE && press &&
        RunHandler(this, result, [&] { return HandleSpace(msg == WM_KEYDOWN); }))
        return TRUE;
    if (msg == WM_TIMER && (buttonStyle & EBS_AUTO_REPEAT) == EBS_AUTO_REPEAT &&
        RunHandler(this, result, [&] { return HandleRepeatTimer(wParam); }))
        return TRUE;
    // A check-like button answered it already, with these looks.
    if (msg == BM_GETSTATE && !(buttonStyle & EBS_CHECK_LIKE) && RunHandler(this, result, [&] { return HandleGetState(); }))
        return TRUE;
    return FALSE;
}

LRESULT CEnhancedButton::HandlePressDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (PressesByPointerOnly())
        SetCapture(hwnd);
    else
        result = CallPrevious(hwnd, msg, wParam, lParam);  // takes the focus and the capture
    if (GetCapture() == hwnd)
        SetPressed(true);
    if ((buttonStyle & EBS_AUTO_REPEAT) == EBS_AUTO_REPEAT) {
        UINT delay = 0;
        const bool read = SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0) != FALSE;
        SetTimer(hwnd, FIRST_REPEAT_TIMER, FirstRepeatPeriod(read, delay), NULL);
    }
    return result;
}

LRESULT CEnhancedButton::HandlePressDoubleClick(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!PressesByPointerOnly()) {
        const UINT as = (buttonStyle & EBS_DOUBLE_CLICK_PRESSES) ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK;
        result = CallPrevious(hwnd, as, wParam, lParam);
    }
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    SetPressed(true);
    return result;
}

LRESULT CEnhancedButton::HandlePressUp(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!PressesByPointerOnly())
        result = CallPrevious(hwnd, msg, wParam, lParam);  // releases the capture and clicks
    if (GetCapture() == hwnd) {
        if (PressesByPointerOnly() && pressed)
            SendClick();
        ReleaseCapture();  // WM_CAPTURECHANGED ends the press
    }
    return result;
}

LRESULT CEnhancedButton::HandleCaptureChanged()
{
    SetPressed(false);
    handled = FALSE;
    return 0;
}

LRESULT CEnhancedButton::HandlePointerMove(POINT point)
{
    if ((buttonStyle & EBS_PRESSED_LOOK) && GetCapture() == hwnd) {
        // The pressed look follows the pointer while the button is held, and
        // so does the hot look, but for a button pressed by the pointer alone,
        // whose look keeps its own rule.
        ClientToScreen(hwnd, &point);
        RECT frame;
        GetWindowRect(hwnd, &frame);
        const bool inside = PtInRect(&frame, point) != FALSE;
        if ((buttonStyle & EBS_TRACK_HOVER) && !PressesByPointerOnly())
            TrackHover(inside, NULL, false);
        SetPressed(inside);
    } else if (buttonStyle & EBS_TRACK_HOVER) {
        TrackHover(true, NULL, true);  // the hot look, as StateChanged shows a state
    }
    handled = FALSE;
    return 0;
}

LRESULT CEnhancedButton::HandlePointerLeave()
{
    TrackHover(false, NULL, true);
    return 0;
}

LRESULT CEnhancedButton::HandleSpace(bool down)
{
    if (PressesByPointerOnly())
        return 0;  // Space does nothing
    SetPressed(down);
    handled = FALSE;  // the button's own procedure clicks on release
    return 0;
}

LRESULT CEnhancedButton::HandleRepeatTimer(WPARAM timerId)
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
    } else {
        handled = FALSE;  // a timer of the button's own procedure
    }
    return 0;
}

}  // namespace trellwick
