#pragma once
#include "app/MessagePump.h"
#include "controls/BitmapButton.h"
#include "controls/CheckListViewCtrl.h"
#include "controls/FixedTreeCtrl.h"
#include "controls/LinkLabel.h"
#include "controls/PictureButton.h"
#include "controls/TreeViewCtrlEx.h"
#include "framework/CustomDrawHook.h"
#include "framework/DialogDataBinder.h"
#include "framework/DialogDpi.h"
#include "framework/DialogObject.h"
#include "framework/Handles.h"
#include "framework/LayoutResizer.h"
#include "framework/UiStateTable.h"
#include "res/resource.h"

// The program's main window: a resizable modeless dialog that hosts one of
// every enhanced control and ends the process when it closes.
class CDemoDialog : public trellwick::CDialogObject,
                    public trellwick::IDpiRescale,
                    public trellwick::IPumpFilter,
                    public trellwick::IPumpIdle,
                    public trellwick::CUiStateTable,
                    public trellwick::CDialogDataBinder<CDemoDialog>,
                    public trellwick::CCustomDrawHook<CDemoDialog>,
                    public trellwick::CLayoutResizer<CDemoDialog> {
public:
    enum { templateId = IDD_DEMO };
    static const trellwick::LayoutEntry layoutMap[];
    static const trellwick::UiMapEntry updateMap[];

    CDemoDialog();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    // Destroys the icons, which the window no longer shows.
    void OnLastMessage(HWND lastHwnd);

    bool FilterMessage(MSG* msg);
    bool OnIdleTick();

    bool ExchangeData(bool save, int controlId);
    void ReportInvalidValue(UINT controlId, bool save, const trellwick::ValidationFailure& failure);

    // The check list's row colours; every other control is declined.
    DWORD HandlePrePaint(int controlId, NMCUSTOMDRAW* record);
    DWORD HandleItemPrePaint(int controlId, NMCUSTOMDRAW* record);

    BOOL handled;
    trellwick::CDialogDpi scaling;
    trellwick::CUniqueIcon bigIcon;
    trellwick::CUniqueIcon smallIcon;
    trellwick::CFixedTreeCtrl fixedTree;
    trellwick::CPictureButton pictureButton;
    trellwick::CLinkLabel link;
    trellwick::CCheckListViewCtrl checkList;
    int season;
    trellwick::CTreeViewCtrlEx wrapperTree;
    trellwick::CBitmapButton bitmapButton;

private:
    BOOL HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void HandleOk(UINT notifyCode, int id, HWND control);
    void HandleCancel(UINT notifyCode, int id, HWND control);
    // The picture button toggles the bitmap button, at the next idle sweep.
    void HandlePictureButton(UINT notifyCode, int id, HWND control);
    // Runs the links dialog modally; the main dialog is disabled meanwhile.
    void HandleMoreLinks(UINT notifyCode, int id, HWND control);
    void CloseAndQuit(int code);
    // Sends a child's notification back to it; the child's reply is the result.
    LRESULT HandleChildNotify(UINT msg, WPARAM wParam, LPARAM lParam);
    // The icons, the tree indents and the list column: the controls follow by themselves.
    void RescaleForDpi(UINT dpi);
    // Before a change of DPI, and on to the shared entry that makes it.
    LRESULT HandleDpiChanging(WPARAM wParam);

    // The caption's and the taskbar's icons, from the frames for the DPI.
    void SetIcons(UINT dpi);
    void FillFixedTree();
    void SetUpBitmapButton();
    void ScaleTreeIndents(UINT dpi);
    void FillCheckList();
    void FillWrapperTree();
};
