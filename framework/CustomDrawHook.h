#pragma once
/// \file
/// Custom-draw routing: NM_CUSTOMDRAW as one handler call per drawing stage.
#include <windows.h>
#include <commctrl.h>

#include "Reflection.h"

namespace trellwick {

/// Turns NM_CUSTOMDRAW into one call per drawing stage. A mixin without data:
/// THost derives from it and supplies a BOOL member `handled` and
///
///     DWORD HandlePrePaint(int controlId, NMCUSTOMDRAW* record);
///     DWORD HandleItemPrePaint(int controlId, NMCUSTOMDRAW* record);
///
/// either of which may clear `handled` to decline. Map id 0 takes WM_NOTIFY as
/// a parent receives it; map id 1 takes it reflected back to the control.
template <class THost>
class CCustomDrawHook {
public:
    /// True when the message is NM_CUSTOMDRAW for this map id and the host's
    /// handler kept it, with the handler's answer in result.
    BOOL RouteMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId)
    {
        UINT expected;
        if (mapId == 0)
            expected = WM_NOTIFY;
        else if (mapId == 1)
            expected = WM_NOTIFY + REFLECT_BASE;
        else
            return FALSE;
        if (msg != expected || !lParam || reinterpret_cast<const NMHDR*>(lParam)->code != static_cast<UINT>(NM_CUSTOMDRAW))
            return FALSE;
        BOOL flag = TRUE;
        result = HandleCustomDraw(static_cast<int>(wParam), reinterpret_cast<NMCUSTOMDRAW*>(lParam), flag);
        return flag;
    }

    /// Calls the handler of the record's stage; other stages get 0 (the default
    /// drawing) and an unknown stage clears flag.
    LRESULT HandleCustomDraw(int controlId, NMCUSTOMDRAW* record, BOOL& flag)
    {
        THost* host = static_cast<THost*>(this);
        host->handled = TRUE;
        LRESULT answer = 0;
        switch (record->dwDrawStage) {
        case CDDS_PREPAINT:
            answer = host->HandlePrePaint(controlId, record);
            break;
        case CDDS_ITEMPREPAINT:
            answer = host->HandleItemPrePaint(controlId, record);
            break;
        case CDDS_POSTPAINT:
        case CDDS_PREERASE:
        case CDDS_POSTERASE:
        case CDDS_ITEMPOSTPAINT:
        case CDDS_ITEMPREERASE:
        case CDDS_ITEMPOSTERASE:
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            break;
        default:
            host->handled = FALSE;
        }
        flag = host->handled;
        return answer;
    }
};

}  // namespace trellwick
