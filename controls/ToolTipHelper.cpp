#include "controls/ToolTipHelper.h"

#include "app/AppState.h"
#include "framework/DialogColourMode.h"
#include "framework/Dpi.h"

namespace trellwick {

CToolTipHelper::CToolTipHelper()
    : owner(0), tipWindow(0), givenFont(0), fontDpi(0), activation(NOT_ASKED), keptTools(0), keptTextUsed(0)
{
}

void CToolTipHelper::Create(HWND owner)
{
    if (!this->owner)
        this->owner = owner;
}

HWND CToolTipHelper::MakeWindow()
{
    if (tipWindow || !owner)
        return tipWindow;
    // A pop-up does not take its owner's mirroring: the tip of a mirrored
    // control is mirrored too, so that its text reads right to left.
    const DWORD mirrored = GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    // TTS_NOPREFIX: an address's "&" is shown, not taken for a mnemonic's mark.
    tipWindow = CreateWindowExW(mirrored, TOOLTIPS_CLASSW, NULL, TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, owner, NULL, appState.moduleInstance, NULL);
    if (!tipWindow)
        owner = 0;  // asked no more
    // What was asked meanwhile, in the order it was asked.
    for (int i = 0; tipWindow && i < keptTools; ++i)
        SendMessageW(tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&kept[i]));
    if (tipWindow && activation != NOT_ASKED)
        SendMessageA(tipWindow, TTM_ACTIVATE, activation == ACTIVE, 0);
    // The tooltip's own font is of the system DPI: a control on a screen of
    // another one has it at its own from the start.
    if (tipWindow && !fontDpi) {
        const UINT ownerDpi = WindowDpi(owner);
        if (ownerDpi != WindowDpi(NULL))
            fontDpi = ownerDpi;
    }
    if (tipWindow && (givenFont || fontDpi))
        ApplyFont();
    ApplyColourModeToTip(tipWindow);
    keptTools = 0;
    keptTextUsed = 0;
    return tipWindow;
}

void CToolTipHelper::OwnerGone()
{
    owner = 0;
    tipWindow = 0;
    fontDpi = 0;
    scaledFont.Reset(NULL);  // the tooltip has gone before its owner
    activation = NOT_ASKED;
    keptTools = 0;
    keptTextUsed = 0;
}

void CToolTipHelper::Destroy()
{
    // Gone already when the top-level window that owns it is being destroyed.
    if (tipWindow && IsWindow(tipWindow))
        DestroyWindow(tipWindow);
    OwnerGone();
}

void CToolTipHelper::SetFont(HFONT font)
{
    givenFont = font;
    if (!tipWindow)
        return;
    if (font || fontDpi)
        ApplyFont();
    else
        SendMessageA(tipWindow, WM_SETFONT, 0, FALSE);
}

void CToolTipHelper::FillToolInfo(TOOLINFOW* info, HWND window, UINT_PTR toolId, const RECT* rect,
                                  const wchar_t* text)
{
    ZeroMemory(info, sizeof(*info));
    // The structure up to lParam: the size every version of the control takes.
    info->cbSize = TTTOOLINFOW_V2_SIZE;
    if (toolId == 0) {
        info->hwnd = GetParent(window);
        info->uFlags = TTF_IDISHWND;
        info->uId = reinterpret_cast<UINT_PTR>(window);
    } else {
        info->uId = toolId;
        info->hwnd = window;
    }
    if (rect)
        info->rect = *rect;
    info->hinst = appState.resourceInstance;
    info->lpszText = const_cast<wchar_t*>(text);
}

namespace {

// A char* text in UTF-16: ANSI, the kit's char* text, converted once; null
// and a resource id as they are. Text is null when it cannot be converted (a
// longer text is refused, as one that cannot be copied).
struct CWideText {
    explicit CWideText(const char* ansi) : text(reinterpret_cast<const wchar_t*>(ansi))
    {
        if (ansi && !IS_INTRESOURCE(ansi))
            text = MultiByteToWideChar(CP_ACP, 0, ansi, -1, copy, 1024) ? copy : NULL;
    }
    bool Failed(const char* ansi) const { return ansi && !text; }

    const wchar_t* text;
    wchar_t copy[1024];
};

}  // namespace

bool CToolTipHelper::Show(HWND control, const wchar_t* text, const RECT* area, UINT_PTR toolId)
{
    if (!control)
        return false;
    Create(control);
    Activate(TRUE);
    return SetTool(control, text, area, toolId);
}

bool CToolTipHelper::Show(HWND control, const char* text, const RECT* area, UINT_PTR toolId)
{
    const CWideText wide(text);
    return !wide.Failed(text) && Show(control, wide.text, area, toolId);
}

void CToolTipHelper::Hide()
{
    if (IsWanted())
        Activate(FALSE);
}

const wchar_t* CToolTipHelper::KeepText(const wchar_t* text)
{
    if (!text || text == LPSTR_TEXTCALLBACKW || IS_INTRESOURCE(text))
        return text;
    const int length = lstrlenW(text) + 1;
    if (keptTextUsed + length > KEPT_TEXT)
        return NULL;
    wchar_t* copy = lstrcpyW(keptText + keptTextUsed, text);
    keptTextUsed = static_cast<WORD>(keptTextUsed + length);
    return copy;
}

bool CToolTipHelper::KeepTool(const TOOLINFOW& tool)
{
    if (keptTools == KEPT_TOOLS)
        return false;
    const wchar_t* text = KeepText(tool.lpszText);
    if (tool.lpszText && !text)
        return false;
    TOOLINFOW& kept = this->kept[keptTools++];
    kept = tool;
    kept.lpszText = const_cast<wchar_t*>(text);
    return true;
}

TOOLINFOW* CToolTipHelper::KeptTool(const TOOLINFOW& info)
{
    for (int i = 0; i < keptTools; ++i) {
        if (kept[i].hwnd == info.hwnd && kept[i].uId == info.uId)
            return &kept[i];
    }
    return NULL;
}

LRESULT CToolTipHelper::AddTool(HWND window, const wchar_t* text, const RECT* rect, UINT_PTR toolId)
{
    TOOLINFOW info;
    FillToolInfo(&info, window, toolId, rect, text);
    if (!tipWindow && owner && KeepTool(info))
        return TRUE;
    MakeWindow();
    return SendMessageW(tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CToolTipHelper::AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId)
{
    const CWideText wide(text);
    return wide.Failed(text) ? 0 : AddTool(window, wide.text, rect, toolId);
}

bool CToolTipHelper::SetTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId)
{
    const CWideText wide(text);
    return !wide.Failed(text) && SetTool(window, wide.text, rect, toolId);
}

bool CToolTipHelper::SetTool(HWND window, const wchar_t* text, const RECT* rect, UINT_PTR toolId)
{
    TOOLINFOW info;
    FillToolInfo(&info, window, toolId, rect, text);
    if (!tipWindow && owner) {
        TOOLINFOW* kept = KeptTool(info);
        if (!kept)
            return AddTool(window, text, rect, toolId) != 0;
        const wchar_t* copy = KeepText(text);
        if (copy || !text) {
            kept->lpszText = const_cast<wchar_t*>(copy);
            if (rect)
                kept->rect = *rect;
            return true;
        }
        // No room for the text: the window takes the kept tools, and then the new text.
    }
    if (!IsWindow(MakeWindow()))
        return false;
    TOOLINFOW present;
    FillToolInfo(&present, window, toolId, NULL, NULL);
    if (!SendMessageW(tipWindow, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&present)))
        return SendMessageW(tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    SendMessageW(tipWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    if (rect && !EqualRect(rect, &present.rect))
        SendMessageW(tipWindow, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

void CToolTipHelper::SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect)
{
    TOOLINFOW info;
    FillToolInfo(&info, window, toolId, rect, NULL);
    // As the control does it: the first tool of that window and id takes the area.
    if (TOOLINFOW* kept = KeptTool(info)) {
        kept->rect = info.rect;
        return;
    }
    SendMessageW(tipWindow, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipHelper::Activate(BOOL active)
{
    if (!tipWindow && owner)
        activation = static_cast<BYTE>(active ? ACTIVE : INACTIVE);
    else
        SendMessageA(tipWindow, TTM_ACTIVATE, active, 0);
}

void CToolTipHelper::RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(MakeWindow()))
        return;
    MSG relayed = {};
    relayed.hwnd = window;
    relayed.message = msg;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageA(tipWindow, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void CToolTipHelper::ScaleFontForDpi(UINT dpi)
{
    // Until a change the tooltip's own font, made at the system DPI, serves.
    if (dpi == fontDpi || (!fontDpi && dpi == WindowDpi(NULL)))
        return;
    fontDpi = dpi;
    // A given font is the control's, which follows the DPI with the control.
    if (tipWindow && !givenFont)
        ApplyFont();
}

void CToolTipHelper::ApplyFont()
{
    if (givenFont) {
        SendMessageA(tipWindow, WM_SETFONT, reinterpret_cast<WPARAM>(givenFont), FALSE);
        return;
    }
    // Kept for the window's life: a tooltip may keep the handle or copy it.
    HFONT made = MakeToolTipFontForDpi(fontDpi);
    if (!made)
        return;
    SendMessageA(tipWindow, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    scaledFont.Reset(made);
}

}  // namespace trellwick
