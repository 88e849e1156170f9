/*
 * A popup that parents the controls under test and records what they send it, and a reader of a
 * tooltip's text. Make hands the object to the window as its creation parameter; ParentProc keeps
 * it in GWLP_USERDATA and appends what the children report to the lists that the query methods
 * read. MakeChild needs the window that Make leaves.
 */
#include "tests/support/ControlFixture.h"

#include <commctrl.h>

using namespace trellwick;

namespace {

const char PARENT_CLASS[] = "TrellwickTestParent";

}  // namespace

bool CTestParent::Make(DWORD exStyle)
{
    // The old window goes before the lists are cleared, so that whatever its children send while
    // being destroyed is not kept.
    Destroy();
    heard.clear();
    notified.clear();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = PARENT_CLASS;
    RegisterClassA(&windowClass);  // fails harmlessly once the class is there
    const UINT dpi = WindowDpi(NULL);
    window = CreateWindowExA(WS_EX_TOPMOST | exStyle, PARENT_CLASS, "Controls", WS_POPUP | WS_VISIBLE, 60, 60,
                             ScaleToDpi(200, dpi), ScaleToDpi(80, dpi), NULL, NULL, GetModuleHandleA(NULL), this);
    return window != NULL;
}

HWND CTestParent::MakeChild(const char* className, const char* text, DWORD style, int id) const
{
    const UINT dpi = WindowDpi(window);
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, ScaleToDpi(20, dpi),
                           ScaleToDpi(20, dpi), ScaleToDpi(120, dpi), ScaleToDpi(24, dpi), window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(NULL), NULL);
}

void CTestParent::Destroy()
{
    if (window)
        DestroyWindow(window);
    window = NULL;
}

std::vector<LRESULT> CTestParent::ChecksOfClicks() const
{
    std::vector<LRESULT> checks;
    for (const CHeard& each : heard) {
        EXPECT_EQ(BN_CLICKED, each.code);
        checks.push_back(each.check);
    }
    return checks;
}

std::vector<WORD> CTestParent::CommandCodes() const
{
    std::vector<WORD> codes;
    for (const CHeard& each : heard)
        codes.push_back(each.code);
    return codes;
}

LRESULT CALLBACK CTestParent::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null until WM_NCCREATE has stored it; messages that come earlier fall through to
    // DefWindowProcA.
    CTestParent* self = reinterpret_cast<CTestParent*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_COMMAND && lParam && self) {
        HWND child = reinterpret_cast<HWND>(lParam);
        // Sent, not posted, so the state is the one the child has during its notification. A click
        // from id 100 has wParam 100: high word 0 (BN_CLICKED), low word 100.
        self->heard.push_back(CHeard{HIWORD(wParam), SendMessageA(child, BM_GETCHECK, 0, 0), LOWORD(wParam)});
        return 0;
    }
    if (msg == WM_NOTIFY && lParam && self) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        self->notified.push_back(CNotified{header->code, header->idFrom, header->hwndFrom});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string ToolTipTextFor(HWND toolTip, HWND control)
{
    if (!toolTip)
        return "<no tooltip>";
    char text[256] = "";
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // The tooltip looks a tool up by hwnd and uId together: here the parent and the control's own
    // handle.
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageA(toolTip, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}
