#include "controls/ToolTipHelper.h"

#include "app/AppState.h"

CToolTipHelper::CToolTipHelper() : tipWindow(0)
{
}

void CToolTipHelper::Create(HWND owner)
{
    if (tipWindow)
        return;
    tipWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, NULL, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, owner, NULL, appState.moduleInstance, NULL);
}

void CToolTipHelper::FillToolInfo(TOOLINFOA* info, UINT flags, HWND window, UINT_PTR toolId, const RECT* rect,
                                  const char* text, LPARAM lParam)
{
    ZeroMemory(info, sizeof(*info));
    info->uFlags = flags;
    // The structure up to lParam: the size every version of the control takes.
    info->cbSize = TTTOOLINFOA_V2_SIZE;
    if (toolId == 0) {
        info->hwnd = GetParent(window);
        info->uFlags |= TTF_IDISHWND;
        info->uId = reinterpret_cast<UINT_PTR>(window);
    } else {
        info->uId = toolId;
        info->hwnd = window;
    }
    if (rect)
        info->rect = *rect;
    info->hinst = appState.resourceInstance;
    info->lpszText = const_cast<char*>(text);
    info->lParam = lParam;
}

LRESULT CToolTipHelper::AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId)
{
    TOOLINFOA info;
    FillToolInfo(&info, 0, window, toolId, rect, text, 0);
    return SendMessageA(tipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipHelper::SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect)
{
    TOOLINFOA info;
    FillToolInfo(&info, 0, window, toolId, rect, NULL, 0);
    SendMessageA(tipWindow, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipHelper::Activate(BOOL active)
{
    SendMessageA(tipWindow, TTM_ACTIVATE, active, 0);
}

void CToolTipHelper::RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(tipWindow))
        return;
    MSG relayed = {};
    relayed.hwnd = window;
    relayed.message = msg;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageA(tipWindow, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}
