#include "controls/PictureButton.h"

#include "app/AppState.h"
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

// A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red and 0xFF0000 is
// blue.
const COLORREF FOCUSED_GROUND = 0x0000FF;
const COLORREF GROUND = 0xFF0000;

COLORREF GroundOf(UINT itemState)
{
    const bool focus = (itemState & ODS_FOCUS) != 0 && !(itemState & ODS_DISABLED);
    if (IsHighContrastOn())
        return GetSysColor(focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    return focus ? FOCUSED_GROUND : GROUND;
}

// The look of a disabled button is not the picture button's. The default
// look is the dialog's default button's alone; the focus shows by the focus
// rectangle.
int ThemeStateOf(UINT itemState, HWND window)
{
    if (itemState & ODS_SELECTED)
        return PBS_PRESSED;
    if (itemState & ODS_HOTLIGHT)
        return PBS_HOT;
    if (IsDialogDefault(window))
        return PBS_DEFAULTED;
    return PBS_NORMAL;
}

}  // namespace

CPictureButton::CPictureButton(UINT pictureId)
    : pictureId(pictureId), pictureDpi(WindowDpi(NULL))
{
    drawsFromDrawItem = true;
    picture.Reset(LoadBitmapForDpi(appState.resourceInstance, pictureId, pictureDpi, 0));
}

BOOL CPictureButton::RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
{
    if (mapId != 0)
        return FALSE;
    CKeepHandled keep(handled);
    if (COwnerDrawHook<CPictureButton>::RouteMessage(hwnd, msg, wParam, lParam, result, 1))
        return TRUE;
    if (AnswerReflectedDefault(hwnd, msg, wParam, lParam, result))
        return TRUE;
    // The shared entries, which leave the painting to the reflected WM_DRAWITEM.
    return CEnhancedControl::RouteMessage(hwnd, msg, wParam, lParam, result, mapId);
}

void CPictureButton::PrepareWindow()
{
    CEnhancedControl::PrepareWindow();
    ScaleForDpi(ControlDpi());
}

void CPictureButton::FollowDpi(UINT dpi)
{
    ScaleForDpi(dpi);
}

void CPictureButton::ScaleForDpi(UINT dpi)
{
    if (dpi == pictureDpi)
        return;
    HBITMAP scaled = LoadBitmapForDpi(appState.resourceInstance, pictureId, dpi, 0);
    if (!scaled)
        return;
    picture.Reset(scaled);
    pictureDpi = dpi;
    if (hwnd)
        InvalidateRect(hwnd, NULL, TRUE);
}

CAccessibleProxy* CPictureButton::MakeAccessible()
{
    return CButtonAccessible::Create(hwnd, NULL);
}

void CPictureButton::HandleDrawItem(DRAWITEMSTRUCT* item)
{
    // Every action draws the whole item: the ground and the offset follow the state.
    HDC dc = item->hDC;
    CUniqueMemoryDC memory(CreateCompatibleDC(dc));
    SaveDC(dc);
    if (memory)
        SaveDC(memory.Get());
    bool themed = false;
    const RECT inside = DrawThemedEdge(*item, themed);
    SetBkColor(dc, GroundOf(item->itemState));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &inside, NULL, 0, NULL);
    // Without its picture, or a DC to hold it, the button shows its ground alone.
    const UINT state = item->itemState;
    const int size = ScaleToDpi(pictureSize, pictureDpi);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    // Disabled in high contrast, the face in the scheme's colours alone, in
    // its grey border: the photograph's own colours would say nothing of the state.
    const bool greyed = IsHighContrastOn() && (state & ODS_DISABLED);
    if (!greyed && memory && picture && SelectObject(memory.Get(), picture.Get())) {
        const int offset = (state & ODS_SELECTED) ? 1 : 0;
        // In a mirrored dialog the DC is mirrored too; the photograph is not.
        BitBlt(dc, inside.left + offset, inside.top + offset, size, size, memory.Get(), 0, 0,
               SRCCOPY | NOMIRRORBITMAP);
        RestoreDC(memory.Get(), -1);
    }
    // The themed button's focus, around the face, under the focus-cue rule.
    if (themed && (state & ODS_FOCUS) && !(state & ODS_NOFOCUSRECT) && ShowsFocusCues(hwnd))
        DrawFocusRect(dc, &inside);
    RestoreDC(dc, -1);
}

RECT CPictureButton::DrawThemedEdge(const DRAWITEMSTRUCT& item, bool& themed)
{
    if (IsHighContrastOn()) {
        // A border in the scheme's text colour, grey when disabled, as its push buttons have.
        // Filled in it, the ground then filling all but the border.
        const bool disabled = (item.itemState & ODS_DISABLED) != 0;
        SetBkColor(item.hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        ExtTextOutA(item.hDC, 0, 0, ETO_OPAQUE, &item.rcItem, NULL, 0, NULL);
        RECT inside = item.rcItem;
        const int width = ScaleToDpi(1, pictureDpi);
        InflateRect(&inside, -width, -width);
        return inside;
    }
    // Dark has not the visual style's light edge.
    if (DrawsDark())
        return item.rcItem;
    const HTHEME data = theme.For(hwnd, L"BUTTON", ControlDpi());
    const int state = ThemeStateOf(item.itemState, hwnd);
    if (!data || !DrawThemePart(data, hwnd, item.hDC, BP_PUSHBUTTON, state, item.rcItem))
        return item.rcItem;
    themed = true;
    return ThemePartContent(data, item.hDC, BP_PUSHBUTTON, state, item.rcItem);
}

void CPictureButton::DropColourResources()
{
    theme.Close();
}

}  // namespace trellwick
