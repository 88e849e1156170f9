#include "controls/PictureButton.h"

#include "app/AppState.h"
#include "controls/ButtonAccessible.h"
#include "framework/ColourMode.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/ScaledBitmap.h"
#include "framework/SystemColours.h"

#include <vssym32.h>

namespace trellwick {

namespace {

const COLORREF FOCUSED_GROUND = 0x0000FF;
const COLORREF GROUND = 0xFF0000;

COLORREF GroundOf(UINT itemState)
{
    const bool focus = (itemState & ODS_FOCUS) != 0;
    if (IsHighContrastOn())
        return GetSysColor(focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    return focus ? FOCUSED_GROUND : GROUND;
}

// The look of a disabled button is not the picture button's.
int ThemeStateOf(UINT itemState)
{
    if (itemState & ODS_SELECTED)
        return PBS_PRESSED;
    if (itemState & ODS_HOTLIGHT)
        return PBS_HOT;
    if (itemState & ODS_FOCUS)
        return PBS_DEFAULTED;
    return PBS_NORMAL;
}

}  // namespace

CPictureButton::CPictureButton(UINT pictureId)
    : pictureId(pictureId), pictureDpi(WindowDpi(NULL))
{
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
    if (IsColourChange(msg, wParam, lParam) && RunHandler(this, result, [&] { return HandleColourChange(); }))
        return TRUE;
    // Last, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && RunHandler(this, result, [&] { return HandleGetObject(wParam, lParam); }))
        return TRUE;
    return FALSE;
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
    const RECT inside = DrawThemedEdge(*item);
    SetBkColor(dc, GroundOf(item->itemState));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &inside, NULL, 0, NULL);
    // Without its picture, or a DC to hold it, the button shows its ground alone.
    if (memory && picture && SelectObject(memory.Get(), picture.Get())) {
        const int offset = (item->itemState & ODS_SELECTED) ? 1 : 0;
        const int size = ScaleToDpi(pictureSize, pictureDpi);
        IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
        // In a mirrored dialog the DC is mirrored too; the photograph is not.
        BitBlt(dc, inside.left + offset, inside.top + offset, size, size, memory.Get(), 0, 0,
               SRCCOPY | NOMIRRORBITMAP);
        RestoreDC(memory.Get(), -1);
    }
    RestoreDC(dc, -1);
}

RECT CPictureButton::DrawThemedEdge(const DRAWITEMSTRUCT& item)
{
    // Neither high contrast nor dark has the visual style's light edge.
    if (IsHighContrastOn() || DrawsDark())
        return item.rcItem;
    const HTHEME data = theme.For(hwnd, L"BUTTON");
    const int state = ThemeStateOf(item.itemState);
    if (!data || !DrawThemePart(data, hwnd, item.hDC, BP_PUSHBUTTON, state, item.rcItem))
        return item.rcItem;
    return ThemePartContent(data, item.hDC, BP_PUSHBUTTON, state, item.rcItem);
}

void CPictureButton::DropColourResources()
{
    theme.Close();
}

}  // namespace trellwick
