#pragma once
#include "controls/LinkLabel.h"
#include "framework/DialogDataBinder.h"
#include "framework/DialogDpi.h"
#include "framework/DialogObject.h"
#include "framework/LayoutResizer.h"
#include "res/resource.h"

// The modal "About" dialog that the main dialog's "More Links" button opens:
// the program's icon and name, and three tagged link labels that differ only
// in style. It resizes with a grip of its own and has no minimum size.
class CLinksDialog : public trellwick::CDialogObject,
                     public trellwick::IDpiRescale,
                     public trellwick::CDialogDataBinder<CLinksDialog>,
                     public trellwick::CLayoutResizer<CLinksDialog> {
public:
    enum { templateId = IDD_LINKS };
    static const trellwick::LayoutEntry layoutMap[];

    // The labels go first, 1010 to 1008, then the layout items: member and
    // base order give that.
    CLinksDialog();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);
    // The icon made for a change of DPI goes with the window.
    void OnLastMessage(HWND lastHwnd);

    BOOL HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void KeepIconsUnmirrored();
    void HandleCloseCommand(UINT notifyCode, int id, HWND control);
    // The icon: the labels follow by themselves.
    void RescaleForDpi(UINT dpi);
    // The icon static's icon at the size of dpi.
    void ScaleIcon(UINT dpi);
    // The static that shows the program's icon; null when there is none.
    HWND IconStatic() const;

    bool ExchangeData(bool save, int controlId);

    BOOL handled;
    trellwick::CDialogDpi scaling;
    trellwick::CLinkLabel link1008;
    trellwick::CLinkLabel link1009;
    trellwick::CLinkLabel link1010;
    HICON templateIcon;  // the dialog manager's, once another replaced it
    trellwick::CUniqueIcon icon;    // made for a change of DPI; null at the start's
};
