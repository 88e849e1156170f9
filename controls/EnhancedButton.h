#pragma once
/// \file
/// The button layer: what every owner-drawn push button of the kit shares.
#include <windows.h>

#include "EnhancedControl.h"

namespace trellwick {

/// Kinds of an enhanced button (buttonStyle), for a button made by the kit's
/// user; the kit's own buttons take the platform's handling as it comes.
enum {
    /// The button keeps a check state: it answers BM_GETCHECK and BM_SETCHECK
    /// itself (an owner-drawn button ignores them), a click flips it before
    /// the parent hears BN_CLICKED, and screen readers hear of a check button.
    EBS_CHECK_LIKE = 0x01,
    /// The second press of a double click is a press: an owner-drawn button
    /// would answer it with BN_DOUBLECLICKED and no BN_CLICKED.
    EBS_DOUBLE_CLICK_PRESSES = 0x02,
    /// Check-like with a third state, mixed (BST_INDETERMINATE): a click moves
    /// it on as the platform's three-state check box does, from clear to
    /// checked, to mixed and to clear again, and screen readers hear of a
    /// check button that is checked or mixed.
    EBS_THREE_STATE = 0x04 | EBS_CHECK_LIKE,
    /// The button keeps its pressed look itself (IsPressed, and BST_PUSHED of
    /// BM_GETSTATE): from a press of the left button or Space, while the
    /// pointer held down is over it, until the release or a lost capture; a
    /// double click presses it again. The platform's procedure still focuses,
    /// captures and clicks.
    EBS_PRESSED_LOOK = 0x08,
    /// IsHovering (and BST_HOT of BM_GETSTATE) follows the pointer over the
    /// button while it is not held down.
    EBS_TRACK_HOVER = 0x10,
    /// Pressed by the pointer alone: a press takes the capture without the
    /// focus, a release over the button clicks, and Space does nothing.
    EBS_POINTER_ONLY = 0x20 | EBS_PRESSED_LOOK,
    /// Held down, the button clicks after the keyboard delay and then at the
    /// keyboard repeat rate, while the pointer is over it.
    EBS_AUTO_REPEAT = 0x40 | EBS_PRESSED_LOOK
};

/// The period before the first repeated click in milliseconds, from the
/// keyboard delay setting; read tells whether the setting could be read.
UINT FirstRepeatPeriod(bool read, UINT delay);
/// The period between repeated clicks in milliseconds, from the keyboard
/// speed setting; read tells whether the setting could be read.
UINT RepeatPeriod(bool read, UINT speed);

/// The base of an owner-drawn push button that paints itself in WM_PAINT
/// (PaintControl): its set-up makes the window owner-drawn and asks for the
/// tooltip; as a control of ECK_FOCUSABLE it repaints on focus and enable,
/// tells screen readers of the state and keeps the focus cues; its map answers with a button's screen-reader object
/// and, with the EBS_ kinds, keeps a check state, takes double clicks as
/// presses, keeps the pressed and hot looks and repeats clicks. The
/// platform's button procedure still clicks, focuses and captures. A button's map hands the message to this map first, in one line,
/// and lists only its own entries after it; its PaintControl paints its
/// picture and leaves the rest to FillFace and PaintCaption.
class CEnhancedButton : public CEnhancedControl {
public:
    /// The shared entries, before a button's own: those of CEnhancedControl
    /// for a control of ECK_FOCUSABLE (the focus, WM_ENABLE and
    /// WM_UPDATEUISTATE), and for the EBS_ kinds the double click, the release
    /// that clicks, BM_GETCHECK, BM_SETCHECK, BM_GETSTATE, the screen reader's
    /// default action, and the press, the pointer, Space and the repeat
    /// timers (ButtonPress.cpp).
    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId) override;
    /// Once after binding: gives the window the owner-draw type bits and asks
    /// for the tooltip. A button that overrides it calls this one first.
    void PrepareWindow() override;

    /// The EBS_ kinds.
    DWORD ButtonStyle() const { return buttonStyle; }
    /// Whether the button shows its pressed look (EBS_PRESSED_LOOK).
    bool IsPressed() const { return pressed != 0; }
    /// Whether a check-like button is checked (not clear, nor mixed).
    bool IsChecked() const { return checkState == BST_CHECKED; }
    /// A check-like button's state: BST_UNCHECKED, BST_CHECKED or, with
    /// EBS_THREE_STATE, BST_INDETERMINATE.
    UINT CheckState() const { return checkState; }
    /// Checks or clears a check-like button, as SetCheckState does.
    void SetChecked(bool check) { SetCheckState(check ? BST_CHECKED : BST_UNCHECKED); }
    /// Gives a check-like button a state, repainting it and telling screen
    /// readers when that changes it; the parent hears nothing, as with
    /// BM_SETCHECK, which comes here. As the platform's check boxes take it, a
    /// value above the button's last state is that state: any but
    /// BST_UNCHECKED checks a two-state button, and any above
    /// BST_INDETERMINATE makes a three-state one mixed.
    void SetCheckState(UINT state);

protected:
    /// An unbound button of the EBS_ kinds given.
    explicit CEnhancedButton(DWORD buttonStyle);
    /// Detach, so that OnDetach gives the button its type back.
    ~CEnhancedButton();

    /// Gives the window back the type bits it had before PrepareWindow (a
    /// push button the default one, or not, as its dialog says now), then
    /// CEnhancedControl's. A button that overrides it calls this one last.
    void OnDetach(HWND window) override;

    /// A CButtonAccessible named by the label before the button (or its own
    /// text): a check button when check-like, checked or mixed as its state
    /// is, with the default action "Toggle", else a push button that "Press"es.
    CAccessibleProxy* MakeAccessible() override;

    /// The one place that changes the pressed look: sets it, and StateChanged
    /// when that changed it.
    void SetPressed(bool on);
    /// For a button given back: no repeat timers, no capture.
    void StopPressing(HWND window)
    {
        KillTimer(window, FIRST_REPEAT_TIMER);
        KillTimer(window, REPEAT_TIMER);
        if (GetCapture() == window)
            ReleaseCapture();
    }
    /// Sends the parent the button's own BN_CLICKED.
    void SendClick();

    /// Fills the client area with the button's face, for a button that
    /// paints a picture and its caption on it.
    void FillFace(HDC dc) const;
    /// Where a picture goes at the start of the line (the right end in a
    /// mirrored window, whose DC is mirrored too): width by height at 96 DPI,
    /// scaled to the window's DPI, made smaller in proportion where the client
    /// area is lower, and centred in its height.
    RECT PicturePlace(int width, int height) const;
    /// The button's text beside picture, as a check box draws its own: in the
    /// button's font (WM_GETFONT), on one line centred in the height and in
    /// the window's reading order, grey when the button is disabled, and the
    /// focus rectangle around the text alone when ShowsFocusRect says so.
    /// Nothing without a text.
    void PaintCaption(HDC dc, const RECT& picture) const;

    DWORD pressed : 1;     ///< the button shows its pressed look (EBS_PRESSED_LOOK)
    DWORD checkState : 2;  ///< a check-like button's BST_ state
    DWORD setUpType : 4;   ///< the BS_ type bits the window had before PrepareWindow

private:
    LRESULT HandleDoubleClick(WPARAM wParam, LPARAM lParam);
    LRESULT HandleRelease(UINT msg, LPARAM lParam);
    LRESULT HandleSetCheck(WPARAM state);
    LRESULT HandleGetState();
    LRESULT HandleDefaultAction();
    void MoveCheckOn();

    enum { FIRST_REPEAT_TIMER = 1000, REPEAT_TIMER = 1001 };  // EBS_AUTO_REPEAT's

    // The press kinds' entries, after the check-like ones (ButtonPress.cpp).
    BOOL RoutePress(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool PressesByPointerOnly() const { return (buttonStyle & EBS_POINTER_ONLY) == EBS_POINTER_ONLY; }
    // Press, double click and release: the button's own procedure runs
    // inside, with the message as it came (a double click as a press with
    // EBS_DOUBLE_CLICK_PRESSES).
    LRESULT HandlePressDown(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePressDoubleClick(WPARAM wParam, LPARAM lParam);
    LRESULT HandlePressUp(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCaptureChanged();
    LRESULT HandlePointerMove(POINT point);
    LRESULT HandlePointerLeave();
    LRESULT HandleSpace(bool down);
    LRESULT HandleRepeatTimer(WPARAM timerId);

    DWORD buttonStyle;
};

}  // namespace trellwick
