#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Dpi.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/UiStateStandIn.h"

// What a control's parent heard by WM_COMMAND: the notification code and the
// sender's id, with the check state that BM_GETCHECK gave while the parent
// handled it.
struct CHeard {
    WORD code;
    LRESULT check;
    int id;
};

// What a parent heard by WM_NOTIFY: the header's code, id and sender.
struct CNotified {
    UINT code;
    UINT_PTR id;
    HWND from;
};

// A top-most popup that records every notification its children send, by
// WM_COMMAND (heard) and by WM_NOTIFY (notified, the tooltips' too), sized at
// the desktop's DPI; WS_EX_LAYOUTRTL mirrors it.
class CTestParent {
public:
    CTestParent() : window(NULL) {}
    ~CTestParent() { Destroy(); }
    // 200 by 80 at 96 DPI, in place of the window made before; false when it cannot be made.
    bool Make(DWORD exStyle);
    // A child at (20, 20), 120 by 24 at 96 DPI, with the id given.
    HWND MakeChild(const char* className, const char* text, DWORD style, int id) const;
    void Destroy();
    HWND Window() const { return window; }

    // The check states that the parent read as it heard each BN_CLICKED;
    // a notification of another code fails the test.
    // The codes of every WM_COMMAND heard, in order.
    std::vector<WORD> CommandCodes() const;
    std::vector<LRESULT> ChecksOfClicks() const;

    std::vector<CHeard> heard;        // since the parent was made, or cleared
    std::vector<CNotified> notified;  // since the parent was made, or cleared

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND window;
};

// The text of the tooltip's tool for the whole control window (as
// ShowToolText with tool id 0 gives it), or "<no tooltip>" while the
// tooltip has not been made.
std::string ToolTipTextFor(HWND toolTip, HWND control);

// The fixture of a control's tests: a parent (CTestParent, as parent) with
// one child of className, text and style (a plain push button by default;
// a fixture deriving from this one sets them in its constructor), bound to a
// new Control by AttachBySubclass, in the foreground. Make(WS_EX_LAYOUTRTL)
// makes them again in a mirrored parent.
template <class Control>
class ControlTest : public ::testing::Test {
protected:
    static const int ID = 100;  // the control's id, in the parent's WM_COMMAND

    void SetUp() override { Make(0); }
    void TearDown() override
    {
        DestroyWindow(window);
        window = NULL;
        control.reset();
        parent.Destroy();
    }
    void Make(DWORD parentExStyle)
    {
        TearDown();
        ASSERT_TRUE(parent.Make(parentExStyle));
        window = parent.MakeChild(className, text, style, ID);
        ASSERT_TRUE(window);
        control.reset(new Control);
        ASSERT_TRUE(control->AttachBySubclass(window));
        SetForegroundWindow(parent.Window());
        DispatchFor(100);
    }
    std::string ToolTipText() const { return ToolTipTextFor(control->ToolTip().Window(), window); }
    // Keyboard cues where Wine keeps none: cues serves the window from under
    // the control's own subclass, starting with flags (UISF_HIDEFOCUS: the
    // focus hidden until the keyboard is used). DestroyControl before cues goes.
    bool ServeCues(CUiStateStandIn& cues, WORD flags)
    {
        control->Detach();
        const bool served = cues.IsReady() && cues.Serve(window, flags);
        return control->AttachBySubclass(window) && served;
    }
    // Takes the control and its window down now, before a stand-in of the test goes.
    void DestroyControl()
    {
        control->Detach();
        DestroyWindow(window);
        window = NULL;
    }

    const char* className = "Button";
    const char* text = "Caption";
    DWORD style = WS_TABSTOP | BS_PUSHBUTTON;
    CTestParent parent;
    HWND window = NULL;
    std::unique_ptr<Control> control;
};
