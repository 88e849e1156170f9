#include "controls/PictureButton.h"

#include "app/AppState.h"
#include "controls/ButtonAccessible.h"
#include "framework/Dpi.h"
#include "framework/MessageMap.h"
#include "framework/ScaledBitmap.h"

namespace {

const COLORREF FOCUSED_GROUND = 0x0000FF;
const COLORREF GROUND = 0xFF0000;

}  // namespace

CPictureButton::CPictureButton(UINT pictureId)
    : handled(TRUE), pictureId(pictureId), pictureDpi(WindowDpi(NULL)), accessible(0)
{
    picture = LoadBitmapForDpi(appState.resourceInstance, pictureId, pictureDpi, 0);
}

CPictureButton::~CPictureButton()
{
    RetireAccessible();
    if (picture && DeleteObject(picture))
        picture = 0;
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
    // Last, so that every other message takes the path it took before.
    if (msg == WM_GETOBJECT && RunHandler(this, result, &CPictureButton::HandleGetObject, wParam, lParam))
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
    if (picture)
        DeleteObject(picture);
    picture = scaled;
    pictureDpi = dpi;
    if (hwnd)
        InvalidateRect(hwnd, NULL, TRUE);
}

void CPictureButton::OnLastMessage(HWND)
{
    RetireAccessible();
}

void CPictureButton::RetireAccessible()
{
    if (!accessible)
        return;
    accessible->Retire();
    accessible = 0;
}

LRESULT CPictureButton::HandleGetObject(WPARAM wParam, LPARAM lParam)
{
    if (!IsClientObjectRequest(lParam)) {
        handled = FALSE;
        return 0;
    }
    if (!accessible)
        accessible = CButtonAccessible::Create(hwnd, NULL);
    if (!accessible) {
        handled = FALSE;  // the button's own answer is better than none
        return 0;
    }
    return accessible->Answer(wParam);
}

void CPictureButton::HandleDrawItem(DRAWITEMSTRUCT* item)
{
    // Every action draws the whole item: the ground and the offset follow the state.
    HDC dc = item->hDC;
    HDC memory = CreateCompatibleDC(dc);
    SaveDC(dc);
    SaveDC(memory);
    SetBkColor(dc, (item->itemState & ODS_FOCUS) ? FOCUSED_GROUND : GROUND);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &item->rcItem, NULL, 0, NULL);
    SelectObject(memory, picture);
    const int offset = (item->itemState & ODS_SELECTED) ? 1 : 0;
    const int size = ScaleToDpi(pictureSize, pictureDpi);
    BitBlt(dc, offset, offset, size, size, memory, 0, 0, SRCCOPY);
    RestoreDC(memory, -1);
    RestoreDC(dc, -1);
    if (memory)
        DeleteDC(memory);
}
