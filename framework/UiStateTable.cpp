#include "framework/UiStateTable.h"

#include <string.h>

#include "framework/Memory.h"

namespace trellwick {

CUiStateTable::CUiStateTable(const UiMapEntry* map) : map(map), states(0), dirtyKinds(0)
{
    // Starts at 1 to count the end row too: three ids and the end give 4, so the array is never
    // empty.
    int rows = 1;
    while (map[rows - 1].id != UIMAP_END)
        ++rows;
    states = static_cast<UiState*>(MemRealloc(0, rows * sizeof(UiState)));
    if (states)
        memset(states, 0, rows * sizeof(UiState));
}

CUiStateTable::~CUiStateTable()
{
    if (states) {
        // Walks the map to find the rows, so the map must still exist here.
        for (int i = 0; map[i].id != UIMAP_END; ++i) {
            if (states[i].bits & UISTATE_OWNS_TEXT)
                MemFree(states[i].text);
        }
        MemFree(states);
        states = 0;
    }
    windows.Clear();
}

bool CUiStateTable::AddWindow(UiWindow window)
{
    return windows.Append(window);
}

bool CUiStateTable::SetEnabled(int id, bool enable, bool force)
{
    if (!states)
        return false;
    int row = 0;
    while (map[row].id != UIMAP_END && map[row].id != id)
        ++row;
    if (map[row].id == UIMAP_END)
        return true;

    // With kinds 0x0004, disabling a fresh row gives 0x0104, and enabling it again gives 0x0004:
    // still pending, but no longer disabled.
    const WORD kinds = map[row].kinds;
    UiState& state = states[row];
    // Only a change of the wanted state marks the row pending.
    if (enable) {
        if (state.bits & UISTATE_DISABLED)
            state.bits = static_cast<WORD>((state.bits | kinds) & ~UISTATE_DISABLED);
    } else if (!(state.bits & UISTATE_DISABLED)) {
        state.bits = static_cast<WORD>(state.bits | kinds | UISTATE_DISABLED);
    }
    if (force)
        state.bits |= kinds;
    if (state.bits & kinds)
        dirtyKinds |= kinds;
    return true;
}

bool CUiStateTable::RefreshChildWindows(bool force)
{
    if (!(dirtyKinds & UIKIND_CHILD_WINDOW) && !force)
        return true;  // nothing of this kind is pending: the idle task returns at once
    if (!states)
        return false;
    for (int i = 0; map[i].id != UIMAP_END; ++i) {
        UiState& state = states[i];
        for (int w = 0; w < windows.Count(); ++w) {
            if (windows[w].kind == UIKIND_CHILD_WINDOW && (state.bits & UIKIND_CHILD_WINDOW) &&
                (map[i].kinds & UIKIND_CHILD_WINDOW))
                ApplyToChild(map[i].id, state, windows[w].hwnd);
        }
        // Cleared only after the inner loop, so that every registered window gets the state. The
        // owned text is likewise freed once all have been given it.
        state.bits &= static_cast<WORD>(~UIKIND_CHILD_WINDOW);
        if (state.bits & UISTATE_OWNS_TEXT) {
            MemFree(state.text);
            state.text = 0;
            state.bits &= static_cast<WORD>(~UISTATE_OWNS_TEXT);
        }
    }
    dirtyKinds &= static_cast<WORD>(~UIKIND_CHILD_WINDOW);
    return true;
}

void CUiStateTable::ApplyToChild(UINT id, const UiState& state, HWND parent)
{
    HWND control = GetDlgItem(parent, static_cast<int>(id));
    EnableWindow(control, (state.bits & UISTATE_DISABLED) ? FALSE : TRUE);

    WPARAM check = BST_UNCHECKED;
    // Either checkmark bit wins over UISTATE_INDETERMINATE when both are set.
    if (state.bits & (UISTATE_CHECKMARK | UISTATE_CHECKMARK_ALT))
        check = BST_CHECKED;
    else if (state.bits & UISTATE_INDETERMINATE)
        check = BST_INDETERMINATE;
    SendMessageA(control, BM_SETCHECK, check, 0);

    if (state.bits & UISTATE_DEFAULT) {
        LRESULT defId = SendMessageA(parent, DM_GETDEFID, 0, 0);
        // The high word tells whether the low word holds an id. The old default button is redrawn
        // as a plain one before the new id is set, so two buttons do not look like the default.
        if (HIWORD(defId) == DC_HASDEFID) {
            HWND oldDefault = GetDlgItem(parent, static_cast<short>(LOWORD(defId)));
            SendMessageA(oldDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        SendMessageA(parent, DM_SETDEFID, id, 0);
    }
    if (state.bits & UISTATE_OWNS_TEXT)
        SetWindowTextA(control, state.text);
}

}  // namespace trellwick
