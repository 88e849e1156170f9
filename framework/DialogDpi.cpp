#include "framework/DialogDpi.h"

#include "framework/ChildWindows.h"
#include "framework/Dpi.h"
#include "framework/LayoutResizer.h"

namespace trellwick {

namespace {

LONG Scale(LONG value, UINT fromDpi, UINT toDpi)
{
    return MulDiv(value, static_cast<int>(toDpi), static_cast<int>(fromDpi));
}

HFONT MakeFontAtDpi(HFONT current, UINT fromDpi, UINT toDpi)
{
    LOGFONTA font = {};
    if (!current || !GetObjectA(current, sizeof(font), &font))
        return NULL;
    font.lfHeight = Scale(font.lfHeight, fromDpi, toDpi);
    font.lfWidth = Scale(font.lfWidth, fromDpi, toDpi);
    return CreateFontIndirectA(&font);
}

// The children the layout does not place keep their places in proportion, in
// one batch.
void ScaleChildren(HWND dialog, const CChildWindows& children, const CLayoutEngine* layout, UINT fromDpi,
                   UINT toDpi)
{
    HDWP batch = BeginDeferWindowPos(children.Listed());
    children.ForEach([&](HWND child) {
        RECT rect;
        if (!batch || (layout && layout->Places(GetDlgCtrlID(child))) || !GetWindowRect(child, &rect))
            return;
        MapWindowPoints(NULL, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const LONG left = Scale(rect.left, fromDpi, toDpi), top = Scale(rect.top, fromDpi, toDpi);
        batch = DeferWindowPos(batch, child, NULL, left, top, Scale(rect.right, fromDpi, toDpi) - left,
                               Scale(rect.bottom, fromDpi, toDpi) - top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    });
    if (batch)
        EndDeferWindowPos(batch);
}

// The children the layout leaves move in proportion; then the dialog takes the
// suggested rectangle, and its WM_SIZE has the layout place the rest, each
// control once. The client size it was given.
SIZE Resize(HWND dialog, const CChildWindows& children, const RECT* suggested, CLayoutEngine* layout, UINT oldDpi,
            UINT newDpi)
{
    ScaleChildren(dialog, children, layout, oldDpi, newDpi);
    RECT before = {0, 0, 0, 0}, after = {0, 0, 0, 0};
    GetClientRect(dialog, &before);
    if (suggested)
        SetWindowPos(dialog, NULL, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(dialog, &after);
    // An unchanged size sends no WM_SIZE, so the scaled layout is applied here.
    if (layout && after.right == before.right && after.bottom == before.bottom)
        layout->ApplyLayout(dialog, after.right, after.bottom);
    const SIZE given = {after.right, after.bottom};
    return given;
}

}  // namespace

CDialogDpi::CDialogDpi() : dpi(BASE_DPI), initialDpi(BASE_DPI), sourceDpi(BASE_DPI), initialFont(NULL)
{
    initialFrame.cx = initialFrame.cy = 0;
    sourceClient.cx = sourceClient.cy = 0;
    givenClient.cx = givenClient.cy = -1;
}

void CDialogDpi::InitDpi(HWND dialog)
{
    // Before the first change: the platform asks WM_GETDPISCALEDSIZE before
    // WM_DPICHANGED, and the dialog manager would answer it from the template.
    KeepDialogFromDpiScaling(dialog);
    dpi = initialDpi = sourceDpi = WindowDpi(dialog);
    initialFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    RECT window = {0, 0, 0, 0}, client = {0, 0, 0, 0};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    initialFrame.cx = window.right - window.left - client.right;
    initialFrame.cy = window.bottom - window.top - client.bottom;
}

bool CDialogDpi::ScaledSize(HWND dialog, UINT newDpi, SIZE* size)
{
    if (!size || newDpi == 0 || !IsWindow(dialog) || IsZoomed(dialog) || IsIconic(dialog))
        return false;
    RECT client;
    if (!GetClientRect(dialog, &client))
        return false;
    // A size other than the last change gave is the user's (or the start's):
    // it becomes the source, so that rounding never adds up over changes.
    if (client.right != givenClient.cx || client.bottom != givenClient.cy) {
        sourceClient.cx = client.right;
        sourceClient.cy = client.bottom;
        sourceDpi = dpi;
    }
    // The frame measured at the start, as the layout's minimum takes it.
    const SIZE growth = FrameGrowthForDpi(dialog, initialDpi, newDpi);
    size->cx = Scale(sourceClient.cx, sourceDpi, newDpi) + initialFrame.cx + growth.cx;
    size->cy = Scale(sourceClient.cy, sourceDpi, newDpi) + initialFrame.cy + growth.cy;
    return true;
}

bool CDialogDpi::ApplyDpiChange(HWND dialog, WPARAM wParam, const RECT* suggested, CLayoutEngine* layout,
                                IDpiRescale* host)
{
    const UINT newDpi = LOWORD(wParam);
    if (!IsWindow(dialog) || newDpi == 0 || newDpi == dpi)
        return false;
    // Painted once, at the end, instead of at each step: the children move
    // without drawing and the layout's pass leaves its repaint. Redraw is not
    // turned off on the dialog, which would take WS_VISIBLE away from a
    // window that the platform is moving to another monitor.
    if (layout) {
        layout->HoldRepaint(true);
        layout->ScaleLayout(newDpi);
    }
    // One walk of the children serves every pass below.
    const CChildWindows children(dialog);

    // Back at the initial DPI the template's font serves again. The dialog
    // itself keeps it: the dialog manager frees the font it holds.
    HFONT newFont = newDpi == initialDpi ? NULL : MakeFontAtDpi(initialFont, initialDpi, newDpi);
    // Growing, the controls grow before their contents; shrinking, after
    // them: so no control holds more than it shows midway, and none shows
    // and hides scroll bars on the way.
    const UINT oldDpi = dpi;
    const bool growing = newDpi > oldDpi;
    if (growing)
        givenClient = Resize(dialog, children, suggested, layout, oldDpi, newDpi);
    HFONT given = newFont ? newFont : initialFont;
    if (given)
        children.ForEach([&](HWND child) { SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(given), FALSE); });
    // The children hold the new font now: the last one made can go.
    font.Reset(newFont);
    if (!growing)
        givenClient = Resize(dialog, children, suggested, layout, oldDpi, newDpi);
    dpi = newDpi;
    // Each control remakes what it made at the old DPI; the host, only its own.
    children.ForEach([&](HWND child) { SendMessageA(child, WM_DPICHANGED_AFTERPARENT, newDpi, 0); });
    if (host)
        host->RescaleForDpi(newDpi);

    if (layout)
        layout->HoldRepaint(false);
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

}  // namespace trellwick
