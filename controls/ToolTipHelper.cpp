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
    // OwnerGone and a failed MakeWindow clear owner, and after either of them a new call is
    // accepted.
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
    tipWindow = CreateWindowExA(mirrored, TOOLTIPS_CLASSA, NULL, TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, owner, NULL, appState.moduleInstance, NULL);
    if (!tipWindow)
        owner = 0;  // asked no more
    // What was asked meanwhile, in the order it was asked.
    for (int i = 0; tipWindow && i < keptTools; ++i)
        SendMessageA(tipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&kept[i]));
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

const char* CToolTipHelper::KeepText(const char* text)
{
    // These values are not addresses of characters, so measuring or copying them would read
    // invalid memory.
    if (!text || text == LPSTR_TEXTCALLBACKA || IS_INTRESOURCE(text))
        return text;
    const int length = lstrlenA(text) + 1;
    // The length counts the NUL: with 380 bytes used, "abc" needs 4 and just fits in 384, while
    // "abcd" needs 5 and is refused.
    if (keptTextUsed + length > KEPT_TEXT)
        return NULL;
    char* copy = lstrcpyA(keptText + keptTextUsed, text);
    keptTextUsed = static_cast<WORD>(keptTextUsed + length);
    return copy;
}

bool CToolTipHelper::KeepTool(const TOOLINFOA& tool)
{
    if (keptTools == KEPT_TOOLS)
        return false;
    // The text is copied before a slot is taken, so a text that does not fit leaves the number of
    // kept tools unchanged.
    const char* text = KeepText(tool.lpszText);
    if (tool.lpszText && !text)
        return false;
    TOOLINFOA& kept = this->kept[keptTools++];
    kept = tool;
    kept.lpszText = const_cast<char*>(text);
    return true;
}

TOOLINFOA* CToolTipHelper::KeptTool(const TOOLINFOA& info)
{
    for (int i = 0; i < keptTools; ++i) {
        if (kept[i].hwnd == info.hwnd && kept[i].uId == info.uId)
            return &kept[i];
    }
    return NULL;
}

LRESULT CToolTipHelper::AddTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId)
{
    TOOLINFOA info;
    FillToolInfo(&info, 0, window, toolId, rect, text, 0);
    // A fifth tool, or a text too long for the buffer, falls through: MakeWindow first hands over
    // the kept tools, and this one follows them, so the order holds.
    if (!tipWindow && owner && KeepTool(info))
        return TRUE;
    MakeWindow();
    return SendMessageA(tipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

bool CToolTipHelper::SetTool(HWND window, const char* text, const RECT* rect, UINT_PTR toolId)
{
    TOOLINFOA info;
    FillToolInfo(&info, 0, window, toolId, rect, text, 0);
    if (!tipWindow && owner) {
        TOOLINFOA* kept = KeptTool(info);
        if (!kept)
            return AddTool(window, text, rect, toolId) != 0;
        // The replaced text's bytes are not reused; they stay taken until the buffer is emptied as
        // a whole.
        const char* copy = KeepText(text);
        if (copy || !text) {
            kept->lpszText = const_cast<char*>(copy);
            if (rect)
                kept->rect = *rect;
            return true;
        }
        // No room for the text: the window takes the kept tools, and then the new text.
    }
    if (!IsWindow(MakeWindow()))
        return false;
    // A second record asks whether the tool exists and what its area is, so that info keeps the
    // new text and rectangle for the messages below.
    TOOLINFOA present;
    FillToolInfo(&present, 0, window, toolId, NULL, NULL, 0);
    if (!SendMessageA(tipWindow, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&present)))
        return SendMessageA(tipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    SendMessageA(tipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    // The area is sent only when it differs from the one the control reported.
    if (rect && !EqualRect(rect, &present.rect))
        SendMessageA(tipWindow, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

void CToolTipHelper::SetToolRect(HWND window, UINT_PTR toolId, const RECT* rect)
{
    TOOLINFOA info;
    FillToolInfo(&info, 0, window, toolId, rect, NULL, 0);
    // As the control does it: the first tool of that window and id takes the area.
    if (TOOLINFOA* kept = KeptTool(info)) {
        kept->rect = info.rect;
        return;
    }
    // Once the window is made no tools are kept, so the search above finds nothing and the control
    // gets the new area.
    SendMessageA(tipWindow, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipHelper::Activate(BOOL active)
{
    // Just the latest request is remembered; on then off before the window exists sends a single
    // off.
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
