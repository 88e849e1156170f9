#pragma once
/// \file
/// The UI update table: handlers record the wanted state of controls, an idle task applies it.
#include <windows.h>

#include "GrowArray.h"

namespace trellwick {

/// One row of a dialog's static update map; id 0xFFFF ends the map.
struct UiMapEntry {
    WORD id;     ///< the control id, or UIMAP_END
    WORD kinds;  ///< the kinds of window that show the id (UIKIND_CHILD_WINDOW)
};

/// A window whose elements the table updates.
struct UiWindow {
    HWND hwnd;  ///< the window, borrowed
    WORD kind;  ///< what its elements are (UIKIND_CHILD_WINDOW: its child controls)
};

/// The wanted state of one map row: pending kinds in the low byte, state bits above.
struct UiState {
    WORD bits;   ///< pending kinds and UISTATE_ bits
    char* text;  ///< owned while UISTATE_OWNS_TEXT is set
};

/// Kinds of window and the state bits of a row.
enum {
    UIKIND_CHILD_WINDOW = 0x0004,
    UISTATE_DISABLED = 0x0100,
    UISTATE_CHECKMARK = 0x0200,
    UISTATE_INDETERMINATE = 0x0400,
    UISTATE_CHECKMARK_ALT = 0x0800,
    UISTATE_DEFAULT = 0x1000,
    UISTATE_OWNS_TEXT = 0x2000
};

/// The id of the row that ends an update map.
const WORD UIMAP_END = 0xFFFF;

/// Handlers record the wanted state of an id; the idle task applies every
/// pending state to the registered windows' children in one sweep. The table
/// owns its state array and the texts in it; the map and the windows are borrowed.
class CUiStateTable {
public:
    /// Allocates one state per row of map, which must outlive the table; when
    /// that fails, states is null and every operation reports failure.
    explicit CUiStateTable(const UiMapEntry* map);
    /// Frees the states.
    ~CUiStateTable();

    /// Registers a window to update; false when the list cannot grow.
    bool AddWindow(UiWindow window);
    /// Records that id should be enabled or disabled; only a change (or force)
    /// makes it pending. True also for an id the map lacks; false without states.
    bool SetEnabled(int id, bool enable, bool force);
    /// Applies every pending state to the children of the registered windows
    /// (all states with force), the idle task's work; false without states.
    bool RefreshChildWindows(bool force);
    /// Applies one state to the child id of parent: enabled, check, default button, text.
    void ApplyToChild(UINT id, const UiState& state, HWND parent);

    CGrowArray<UiWindow> windows;  ///< the registered windows
    const UiMapEntry* map;         ///< the update map, borrowed
    UiState* states;  ///< one per map row, the end row included; null when it could not be had
    WORD dirtyKinds;  ///< the kinds with a pending state

private:
    CUiStateTable(const CUiStateTable&);
    CUiStateTable& operator=(const CUiStateTable&);
};

}  // namespace trellwick
