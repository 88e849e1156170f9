#pragma once
/// \file
/// A dialog's DPI and its answer to a change of it.
#include <windows.h>

#include "Handles.h"

namespace trellwick {

class CLayoutEngine;

/// What a dialog scaled itself, made anew at a new DPI before the dialog is
/// repainted: its icons, widths it set. Its controls follow by themselves.
class IDpiRescale {
public:
    /// Called once per change, after the dialog has taken its new size and
    /// its controls their fonts and their own things at the new DPI.
    virtual void RescaleForDpi(UINT dpi) = 0;

protected:
    /// Not destroyed through the interface.
    ~IDpiRescale() {}
};

/// A dialog's DPI and its answer to WM_DPICHANGED, the same on every system:
/// the dialog manager is kept out; the dialog takes the suggested rectangle,
/// the layout places its controls there at the new DPI and the other children
/// move in proportion, each control once; the dialog's font is made anew at
/// the new DPI and given to every child, after the move when growing and
/// before it when shrinking; each child is told of the new DPI (as
/// ForwardDpiChange tells it), then the host re-makes what it scaled itself
/// (its icons, widths it set); the dialog is painted once, at the end. A
/// member of the dialog object; it owns the font it makes.
class CDialogDpi {
public:
    /// At 96 DPI until InitDpi.
    CDialogDpi();

    /// At WM_INITDIALOG: the DPI the template was laid out for, and its font;
    /// from here on the dialog manager scales nothing itself.
    void InitDpi(HWND dialog);
    /// WM_GETDPISCALEDSIZE (Windows 10 1703 and later ask it before
    /// WM_DPICHANGED): the window size at newDpi into size. The client area
    /// scales from the size it was last given by other means than a change of
    /// DPI, at the DPI it had then, so that changes there and back return to
    /// it exactly; the frame is the one at the start, grown as the platform
    /// grows it at newDpi. False, and size
    /// untouched, for a maximised or minimised dialog, whose size the platform keeps.
    bool ScaledSize(HWND dialog, UINT newDpi, SIZE* size);
    /// The DPI the dialog is laid out for now.
    UINT Dpi() const { return dpi; }
    /// The DPI the template was laid out for, at InitDpi.
    UINT InitialDpi() const { return initialDpi; }
    /// WM_DPICHANGED: the new DPI comes from the message's wParam, as the
    /// platform may still answer the old one; suggested is its lParam, layout
    /// the dialog's layout engine and host what re-makes the dialog's own
    /// scaled things, each of them null when there is none. False when the
    /// message brings no change.
    bool ApplyDpiChange(HWND dialog, WPARAM wParam, const RECT* suggested, CLayoutEngine* layout, IDpiRescale* host);

private:
    CDialogDpi(const CDialogDpi&);
    CDialogDpi& operator=(const CDialogDpi&);

    UINT dpi;
    UINT initialDpi;
    SIZE initialFrame;  // what the frame adds to the client area at initialDpi
    SIZE sourceClient;  // the client size that ScaledSize scales from
    UINT sourceDpi;     // the DPI sourceClient is at
    SIZE givenClient;   // the client size the last change gave; -1 before one
    HFONT initialFont;  // the dialog manager's, made from the template: never freed here
    CUniqueFont font;   // made for a change; null at the initial DPI
};

}  // namespace trellwick
