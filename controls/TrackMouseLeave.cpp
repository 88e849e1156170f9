/*
 * Requests leave tracking through the common controls; it ends with the message, so the next entry
 * needs another call.
 */
#include "controls/TrackMouseLeave.h"

#include <commctrl.h>

namespace trellwick {

BOOL TrackMouseLeave(const CWindowObject& object)
{
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = object.hwnd;
    track.dwHoverTime = 0;
    return _TrackMouseEvent(&track);
}

}  // namespace trellwick
