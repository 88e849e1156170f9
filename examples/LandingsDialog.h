#pragma once
#include <trellwick/app/MessagePump.h>
#include <trellwick/controls/BitmapButton.h>
#include <trellwick/controls/CheckListViewCtrl.h>
#include <trellwick/controls/LinkLabel.h>
#include <trellwick/framework/DialogObject.h>
#include <trellwick/framework/LayoutResizer.h>

#include "ColorSwatch.h"
#include "StarRating.h"
#include "ToggleSwitch.h"
#include "resource.h"

// The program's one window: a resizable modeless dialog with the landings to
// check, a button that selects them all, the ferry line's colour, a link
// to the timetable, a switch for the return trip and a rating of the crossing.
class CLandingsDialog : public trellwick::CDialogObject,
                        public trellwick::IPumpFilter,
                        public trellwick::CLayoutResizer<CLandingsDialog> {
public:
    enum { templateId = IDD_LANDINGS };
    static const trellwick::LayoutEntry layoutMap[];

    CLandingsDialog();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    bool FilterMessage(MSG* msg);

    BOOL handled;  // the handled flag of the map's entries

private:
    BOOL HandleInitDialog();
    void HandleSelectAll(UINT notifyCode, int id, HWND control);
    void HandleOk(UINT notifyCode, int id, HWND control);
    void HandleCancel(UINT notifyCode, int id, HWND control);
    void HandleRating(UINT notifyCode, int id, HWND control);
    int CountCheckedLandings() const;
    void CloseAndQuit(int code);

    trellwick::CCheckListViewCtrl landings;
    trellwick::CBitmapButton selectAll;
    CColorSwatch lineColour;
    trellwick::CLinkLabel timetable;
    CToggleSwitch returnTrip;
    CStarRating crossing;
    int starsHeard;  // the rating as the last RATING_CHANGED told it
};
