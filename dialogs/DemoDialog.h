#pragma once
#include "app/MessagePump.h"
#include "framework/DialogObject.h"
#include "res/resource.h"

// The program's main window: a resizable modeless dialog that hosts one of
// every enhanced control and ends the process when it closes.
class CDemoDialog : public CDialogObject, public IPumpFilter, public IPumpIdle {
public:
    enum { templateId = IDD_DEMO };

    CDemoDialog();
    ~CDemoDialog();

    BOOL RouteMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId);

    bool FilterMessage(MSG* msg);
    bool OnIdleTick();

    BOOL HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void HandleOk(UINT notifyCode, int id, HWND control);
    void HandleCancel(UINT notifyCode, int id, HWND control);
    void CloseAndQuit(int code);

    BOOL handled;
};
