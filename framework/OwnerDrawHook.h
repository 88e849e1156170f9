#pragma once
/// \file
/// Owner-draw routing: the four owner-draw messages as one handler call each.
#include <windows.h>

#include "Handles.h"
#include "Reflection.h"

namespace trellwick {

/// Turns the four owner-draw messages into calls of one handler each. A mixin
/// without data: THost derives from it and from CWindowObject, and supplies a
/// BOOL member `handled` and void HandleDrawItem(DRAWITEMSTRUCT* record), which
/// may clear `handled` to let the message go on. Map id 0 takes the messages as
/// a parent receives them; map id 1 takes them reflected back to the control.
template <class THost>
class COwnerDrawHook {
public:
    /// True when the message is an owner-draw message for this map id that the
    /// handlers kept, with its answer in result. A null record is left alone.
    BOOL RouteMessage(HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        UINT plain;
        if (mapId == 0)
            plain = msg;
        else if (mapId == 1 && msg >= REFLECT_BASE)
            plain = msg - REFLECT_BASE;
        else
            return FALSE;
        if (!lParam)
            return FALSE;
        THost* host = static_cast<THost*>(this);
        switch (plain) {
        case WM_DRAWITEM:
            host->handled = TRUE;
            host->HandleDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return host->handled;
        case WM_MEASUREITEM:
            host->handled = TRUE;
            HandleMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            result = TRUE;
            return host->handled;
        case WM_COMPAREITEM:
            host->handled = TRUE;
            result = HandleCompareItem(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DELETEITEM:
            host->handled = TRUE;
            HandleDeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
            result = TRUE;
            return TRUE;
        }
        return FALSE;
    }

    /// A menu item is as high as the menu bar; a control's item as high as the
    /// font of its DC.
    void HandleMeasureItem(MEASUREITEMSTRUCT* record)
    {
        if (record->CtlType == ODT_MENU) {
            record->itemHeight = GetSystemMetrics(SM_CYMENU);
            return;
        }
        HWND control = GetDlgItem(static_cast<THost*>(this)->hwnd, static_cast<int>(record->CtlID));
        CWindowDC dc(control);
        TEXTMETRICA metrics = {};
        // Without a DC the height the platform proposed stands.
        if (dc.Get() && GetTextMetricsA(dc.Get(), &metrics))
            record->itemHeight = metrics.tmHeight;
    }

    /// Every two items compare equal: 0.
    int HandleCompareItem(COMPAREITEMSTRUCT*) { return 0; }

    /// An item's deletion needs nothing freed.
    void HandleDeleteItem(DELETEITEMSTRUCT*) {}
};

}  // namespace trellwick
