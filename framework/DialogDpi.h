#pragma once
/// \file
/// A dialog's DPI and its answer to a change of it.
#include <windows.h>

#include "Handles.h"

class CLayoutEngine;

/// What a dialog scaled itself, made anew at a new DPI while the dialog is
/// hidden from painting: pictures, icons, image lists, widths it set.
class IDpiRescale {
public:
    /// Called once per change, after the fonts, before the dialog takes its new size.
    virtual void RescaleForDpi(UINT dpi) = 0;

protected:
    ~IDpiRescale() {}
};

/// A dialog's DPI and its answer to WM_DPICHANGED, the same on every system:
/// the dialog manager is kept out, the children and the layout move in
/// proportion, the dialog's font is made anew at the new DPI and given to
/// every child, the host re-makes what it scaled itself (pictures, icons,
/// image lists), and the dialog takes the suggested rectangle; it is painted
/// once, at the end. A member of the dialog object; it owns the font it makes.
class CDialogDpi {
public:
    /// At 96 DPI until InitDpi.
    CDialogDpi();

    /// At WM_INITDIALOG: the DPI the template was laid out for, and its font.
    void InitDpi(HWND dialog);
    /// The DPI the dialog is laid out for now.
    UINT Dpi() const { return dpi; }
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
    HFONT initialFont;  // the dialog manager's, made from the template: never freed here
    CUniqueFont font;   // made for a change; null at the initial DPI
};
