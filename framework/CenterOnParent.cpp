#include "framework/WindowObject.h"

namespace trellwick {

BOOL CWindowObject::CenterOnParent(HWND hwndCenter)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool isChild = (style & WS_CHILD) != 0;
    if (!hwndCenter)
        hwndCenter = isChild ? GetParent(hwnd) : GetWindow(hwnd, GW_OWNER);

    RECT window = {0, 0, 0, 0};
    GetWindowRect(hwnd, &window);
    int w = window.right - window.left;
    int h = window.bottom - window.top;

    RECT area = {0, 0, 0, 0};
    RECT centre = {0, 0, 0, 0};
    if (!isChild) {
        // A hidden or minimised window is no place to centre on.
        if (hwndCenter) {
            DWORD centreStyle = static_cast<DWORD>(GetWindowLongA(hwndCenter, GWL_STYLE));
            if (!(centreStyle & WS_VISIBLE) || (centreStyle & WS_MINIMIZE))
                hwndCenter = NULL;
        }
        // The work area of the monitor that holds the window centred on (or,
        // without one, the window itself), so that a box stays on its
        // owner's monitor; on one monitor it is the system's work area.
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoA(MonitorFromWindow(hwndCenter ? hwndCenter : hwnd, MONITOR_DEFAULTTONEAREST), &monitor))
            area = monitor.rcWork;
        else
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        if (hwndCenter)
            GetWindowRect(hwndCenter, &centre);
        else
            centre = area;
    } else {
        HWND parent = GetParent(hwnd);
        GetClientRect(parent, &area);
        GetClientRect(hwndCenter, &centre);
        MapWindowPoints(hwndCenter, parent, reinterpret_cast<POINT*>(&centre), 2);
    }

    int x = (centre.left + centre.right) / 2 - w / 2;
    int y = (centre.top + centre.bottom) / 2 - h / 2;
    if (x < area.left)
        x = area.left;
    else if (x + w > area.right)
        x = area.right - w;
    if (y < area.top)
        y = area.top;
    else if (y + h > area.bottom)
        y = area.bottom - h;

    return SetWindowPos(hwnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace trellwick
