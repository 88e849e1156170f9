#include "framework/DialogColourMode.h"

#include <commctrl.h>

#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/Handles.h"
#include "framework/SystemLibrary.h"
#include "framework/VisualStyle.h"

namespace trellwick {

namespace {

// Whether the process has drawn dark since it started: until then light
// asks nothing of the controls, which have the system's colours.
bool wasDark = false;
// DWMWA_USE_IMMERSIVE_DARK_MODE, documented from Windows 11 (build 22000) on.
const DWORD DARK_TITLE_BAR_ATTRIBUTE = 20;
const DWORD FIRST_DOCUMENTED_BUILD = 22000;
// Windows' own dark look of the trees, lists and size grips (their scroll
// bars, glyphs and selection); a visual style without it gives the control
// its usual look.
const wchar_t DARK_THEME_NAME[] = L"DarkMode_Explorer";

void AskForTitleBar(HWND dialog, BOOL dark)
{
    typedef LONG(WINAPI * GetVersionCall)(OSVERSIONINFOW*);
    typedef HRESULT(WINAPI * SetAttributeCall)(HWND, DWORD, LPCVOID, DWORD);
    // The real version, which GetVersionEx hides from a program that does not declare Windows 10.
    const GetVersionCall getVersion =
        reinterpret_cast<GetVersionCall>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!getVersion || getVersion(&version) != 0 || version.dwMajorVersion < 10 ||
        version.dwBuildNumber < FIRST_DOCUMENTED_BUILD)
        return;
    const HMODULE dwm = LoadSystemLibrary("dwmapi.dll");
    const SetAttributeCall setAttribute = reinterpret_cast<SetAttributeCall>(
        reinterpret_cast<void*>(dwm ? GetProcAddress(dwm, "DwmSetWindowAttribute") : NULL));
    if (setAttribute)
        setAttribute(dialog, DARK_TITLE_BAR_ATTRIBUTE, &dark, sizeof dark);
}

void ColourChild(HWND child, bool dark)
{
    char name[16] = "";
    GetClassNameA(child, name, sizeof(name));
    const COLORREF ground = dark ? ModeColour(COLOR_WINDOW) : GetSysColor(COLOR_WINDOW);
    const COLORREF text = dark ? ModeColour(COLOR_WINDOWTEXT) : CLR_DEFAULT;
    if (lstrcmpiA(name, WC_TREEVIEWA) == 0) {
        // -1 and CLR_DEFAULT: the tree's own colours, which follow the system's.
        SendMessageA(child, TVM_SETBKCOLOR, 0, dark ? ground : static_cast<COLORREF>(-1));
        SendMessageA(child, TVM_SETTEXTCOLOR, 0, dark ? text : static_cast<COLORREF>(-1));
        SendMessageA(child, TVM_SETLINECOLOR, 0, dark ? ModeColour(COLOR_GRAYTEXT) : CLR_DEFAULT);
    } else if (lstrcmpiA(name, WC_LISTVIEWA) == 0) {
        SendMessageA(child, LVM_SETBKCOLOR, 0, ground);
        SendMessageA(child, LVM_SETTEXTBKCOLOR, 0, dark ? ground : CLR_DEFAULT);
        SendMessageA(child, LVM_SETTEXTCOLOR, 0, text);
    } else if (lstrcmpiA(name, "ScrollBar") != 0) {
        return;  // the size grip takes the theme name alone
    }
    SetThemeNames(child, dark ? DARK_THEME_NAME : NULL, NULL);
}

}  // namespace

void ApplyColourMode(HWND dialog)
{
    const bool dark = DrawsDark();
    if (!dark && !wasDark)
        return;
    wasDark = true;
    AskForTitleBar(dialog, dark);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ColourChild(child, dark);
}

namespace {

// By WM_CTLCOLOR* from WM_CTLCOLORMSGBOX on: the ground of each kind of
// control and the colour of its text.
const BYTE groundOf[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOW, COLOR_BTNFACE,
                         COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE};
const BYTE textOf[] = {COLOR_BTNTEXT, COLOR_WINDOWTEXT, COLOR_WINDOWTEXT, COLOR_BTNTEXT,
                       COLOR_BTNTEXT, COLOR_BTNTEXT, COLOR_BTNTEXT};

UINT ReadingOf(HWND window)
{
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) ? DT_RTLREADING : 0;
}

// A push button's face, edge, caption and focus, drawn whole.
LRESULT PaintPushButton(const NMCUSTOMDRAW& draw)
{
    HWND button = draw.hdr.hwndFrom;
    HDC dc = draw.hdc;
    RECT rect = draw.rc;
    const UINT state = draw.uItemState;
    const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
    const int line = ScaleToDpi(1, WindowDpi(button));
    FillRect(dc, &rect, ModeBrush(COLOR_BTNFACE));
    InflateRect(&rect, -line, -line);
    FillRect(dc, &rect, ModeBrush(type == BS_DEFPUSHBUTTON || (state & CDIS_FOCUS) ? COLOR_HOTLIGHT : COLOR_BTNSHADOW));
    InflateRect(&rect, -line, -line);
    FillRect(dc, &rect, ModeBrush(state & CDIS_SELECTED ? COLOR_3DDKSHADOW : state & CDIS_HOT ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT));
    wchar_t text[64] = L"";
    GetWindowTextW(button, text, 64);
    const LRESULT cues = SendMessageA(button, WM_QUERYUISTATE, 0, 0);
    CSelectObject font(dc, reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ModeColour(state & CDIS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, text, -1, &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | ReadingOf(button) | (cues & UISF_HIDEACCEL ? DT_HIDEPREFIX : 0));
    if ((state & CDIS_FOCUS) && !(cues & UISF_HIDEFOCUS)) {
        InflateRect(&rect, -line, -line);
        DrawFocusRect(dc, &rect);
    }
    return CDRF_SKIPDEFAULT;
}

// A tree's or a list's items: the selected one in the palette's selection
// colours, which the control would take from the system (light when it has
// no focus); the others go on to their own colours.
bool AnswerItemDraw(NMCUSTOMDRAW* draw, LRESULT& result)
{
    if (draw->dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
        return true;
    }
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT || !(draw->uItemState & CDIS_SELECTED))
        return false;
    // The same place in a tree's record and in a list's.
    NMTVCUSTOMDRAW* item = reinterpret_cast<NMTVCUSTOMDRAW*>(draw);
    item->clrText = ModeColour(COLOR_HIGHLIGHTTEXT);
    item->clrTextBk = ModeColour(COLOR_HIGHLIGHT);
    result = CDRF_DODEFAULT;
    return true;
}

}  // namespace

bool AnswerColourMode(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const bool colourMessage = msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC;
    if (!colourMessage && msg != WM_NOTIFY)
        return false;
    if (!DrawsDark())
        return false;
    if (colourMessage) {
        const UINT kind = msg - WM_CTLCOLORMSGBOX;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ModeColour(IsWindowEnabled(reinterpret_cast<HWND>(lParam)) ? textOf[kind] : COLOR_GRAYTEXT));
        SetBkColor(dc, ModeColour(groundOf[kind]));
        result = reinterpret_cast<LRESULT>(ModeBrush(groundOf[kind]));
        return true;
    }
    NMCUSTOMDRAW* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    if (draw->hdr.code != NM_CUSTOMDRAW)
        return false;
    char name[16] = "";
    GetClassNameA(draw->hdr.hwndFrom, name, sizeof(name));
    if (lstrcmpiA(name, WC_TREEVIEWA) == 0 || lstrcmpiA(name, WC_LISTVIEWA) == 0)
        return AnswerItemDraw(draw, result);
    const LONG type = GetWindowLongA(draw->hdr.hwndFrom, GWL_STYLE) & BS_TYPEMASK;
    if (lstrcmpiA(name, "Button") != 0 || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON))
        return false;
    result = draw->dwDrawStage == CDDS_PREPAINT ? PaintPushButton(*draw) : CDRF_DODEFAULT;
    return true;
}

bool AnswerHeaderColourMode(UINT msg, LPARAM lParam, LRESULT& result)
{
    if (msg != WM_NOTIFY || !DrawsDark())
        return false;
    const NMCUSTOMDRAW* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
    char name[16] = "";
    GetClassNameA(draw->hdr.hwndFrom, name, sizeof(name));
    if (draw->hdr.code != NM_CUSTOMDRAW || lstrcmpiA(name, WC_HEADERA) != 0)
        return false;
    if (draw->dwDrawStage != CDDS_ITEMPREPAINT) {
        result = draw->dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        return true;
    }
    // Each item whole: its ground, the line at its end and its text.
    HDC dc = draw->hdc;
    RECT rect = draw->rc;
    const int line = ScaleToDpi(1, WindowDpi(draw->hdr.hwndFrom));
    FillRect(dc, &rect, ModeBrush(COLOR_3DLIGHT));
    RECT divider = {rect.right - line, rect.top, rect.right, rect.bottom};
    FillRect(dc, &divider, ModeBrush(COLOR_BTNSHADOW));
    wchar_t text[64] = L"";
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(draw->hdr.hwndFrom, HDM_GETITEMW, draw->dwItemSpec, reinterpret_cast<LPARAM>(&item));
    InflateRect(&rect, -6 * line, 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ModeColour(COLOR_BTNTEXT));
    DrawTextW(dc, text, -1, &rect, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | ReadingOf(draw->hdr.hwndFrom));
    result = CDRF_SKIPDEFAULT;
    return true;
}

bool PaintCheckBoxesColourMode(HWND list, WNDPROC listProc, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (msg != WM_PAINT || wParam || !DrawsDark())
        return false;
    result = CallWindowProcA(listProc, list, msg, wParam, lParam);
    // Over the state images, which the list view makes light: a dark box
    // with a light edge, filled light when checked.
    CWindowDC dc(list);
    RECT client;
    GetClientRect(list, &client);
    const int line = ScaleToDpi(1, WindowDpi(list));
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); index < count; ++index) {
        RECT row = {}, label = {};
        row.left = LVIR_BOUNDS;
        label.left = LVIR_LABEL;
        if (!SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)) ||
            !SendMessageA(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&label)) || row.top >= client.bottom)
            break;
        RECT box = {row.left, row.top, label.left, row.bottom};
        FillRect(dc.Get(), &box, ModeBrush(COLOR_WINDOW));
        const int side = ScaleToDpi(13, WindowDpi(list));
        box.left += (box.right - box.left - side) / 2;
        box.top += (box.bottom - box.top - side) / 2;
        box.right = box.left + side;
        box.bottom = box.top + side;
        FillRect(dc.Get(), &box, ModeBrush(COLOR_GRAYTEXT));
        InflateRect(&box, -line, -line);
        FillRect(dc.Get(), &box, ModeBrush(COLOR_WINDOW));
        const UINT state = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK));
        if ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) {
            InflateRect(&box, -2 * line, -2 * line);
            FillRect(dc.Get(), &box, ModeBrush(COLOR_WINDOWTEXT));
        }
    }
    return true;
}

void ApplyColourModeToTip(HWND tip)
{
    const bool dark = DrawsDark();
    if (!tip || (!dark && !wasDark))
        return;
    wasDark = true;
    // A tooltip drawn by the visual style keeps the style's colours.
    SetThemeNames(tip, dark ? L" " : NULL, dark ? L" " : NULL);
    SendMessageA(tip, TTM_SETTIPBKCOLOR, ModeColour(COLOR_INFOBK), 0);
    SendMessageA(tip, TTM_SETTIPTEXTCOLOR, ModeColour(COLOR_INFOTEXT), 0);
    InvalidateRect(tip, NULL, TRUE);
}

}  // namespace trellwick
