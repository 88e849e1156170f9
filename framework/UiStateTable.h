#pragma once
#include <windows.h>

#include "GrowArray.h"

// One row of a dialog's static update map; id 0xFFFF ends the map.
struct UiMapEntry {
    WORD id;
    WORD kinds;
};

// A window whose elements the table updates.
struct UiWindow {
    HWND hwnd;
    WORD kind;
};

// The wanted state of one map row: pending kinds in the low byte, state bits above.
struct UiState {
    WORD bits;
    char* text;  // owned while UISTATE_OWNS_TEXT is set
};

enum {
    UIKIND_CHILD_WINDOW = 0x0004,
    UISTATE_DISABLED = 0x0100,
    UISTATE_CHECKMARK = 0x0200,
    UISTATE_INDETERMINATE = 0x0400,
    UISTATE_CHECKMARK_ALT = 0x0800,
    UISTATE_DEFAULT = 0x1000,
    UISTATE_OWNS_TEXT = 0x2000
};

const WORD UIMAP_END = 0xFFFF;

// Handlers record the wanted state of an id; the idle task applies every
// pending state to the registered windows' children in one sweep.
class CUiStateTable {
public:
    explicit CUiStateTable(const UiMapEntry* map);
    ~CUiStateTable();

    bool AddWindow(UiWindow window);
    bool SetEnabled(int id, bool enable, bool force);
    bool RefreshChildWindows(bool force);
    void ApplyToChild(UINT id, const UiState& state, HWND parent);

    CGrowArray<UiWindow> windows;
    const UiMapEntry* map;
    UiState* states;  // one per map row, the end row included; null when it could not be had
    WORD dirtyKinds;

private:
    CUiStateTable(const CUiStateTable&);
    CUiStateTable& operator=(const CUiStateTable&);
};
