#pragma once
#include <windows.h>

#include "framework/DialogDpi.h"

// The entries the program's dialogs share, which a dialog's map hands the
// message to after its own commands: WM_GETDPISCALEDSIZE (the window size
// at the new DPI: see CDialogDpi::ScaledSize), WM_DPICHANGED (the new DPI
// from the message, the dialog's layout scaled and its own things remade by
// host: see CDialogDpi) and new colours, high contrast or theme (the children
// told and repainted), in that order. The host's RescaleForDpi re-makes only
// what is the dialog's own, as each kit control follows the change by itself.
// handled is the dialog's flag of its map's entries; layout may be null.
BOOL RouteSharedEntries(HWND dialog, trellwick::CDialogDpi& scaling, trellwick::CLayoutEngine* layout,
                        trellwick::IDpiRescale* host, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                        BOOL& handled);
