#pragma once
/// \file
/// The per-object thunk that binds a window object to its window.
#include <windows.h>

namespace trellwick {

struct CreateHandoff;

/// The window (or dialog) procedure of one window object: a stub of a few
/// processor instructions that puts the object's address where the window
/// handle was and jumps to a procedure shared by all objects of one kind,
/// both read from the thunk's slot. Stubs are written once, a page of them at
/// a time, into pages that are made execute-read before any window can call
/// them and never written again; each stub's slot lies in a read-write page
/// beside them. So no memory of the process is ever writable and executable at
/// once. Until a dialog's first message the slot holds the dialog's creation
/// hand-off record. The slot is taken by the constructor and given back by the
/// destructor (or left to the window, see LeaveToWindow); when it cannot be
/// had, Code() is null and binding the object fails.
/// A page of stubs goes when its last slot does, but for one spare.
class CProcThunk {
public:
    /// Bytes of each stub, on either processor, and of each slot.
    enum { stubSize = 16, slotSize = 4 * sizeof(void*) };

    /// Takes a slot in a page of stubs; IsAllocated tells whether one could be had.
    CProcThunk();
    /// Gives the slot back.
    ~CProcThunk();

    /// Puts procedure and object in the slot; the stub is not written. Does
    /// nothing without a slot.
    void Write(const void* procedure, const void* object);
    /// For an object that goes while window's procedure chain still holds the
    /// stub (another procedure was put above it): the slot is left to the
    /// window, passing every message on to previous, and given back after
    /// the window's last message, so the stub is never a freed one while it
    /// can be called. The thunk then takes a new slot; false when it has none.
    /// unicode: the stub was put in with SetWindowLongPtrW, and passes on with
    /// CallWindowProcW.
    bool LeaveToWindow(HWND window, WNDPROC previous, bool unicode = false);

    /// The stub's address, null when no slot was had.
    void* Code() const;
    /// The slot as the hand-off record, null when no slot was had. Valid only
    /// before Write.
    CreateHandoff* HandoffRecord() const;
    /// Whether the constructor got its slot.
    bool IsAllocated() const { return slot != 0; }

private:
    CProcThunk(const CProcThunk&);
    CProcThunk& operator=(const CProcThunk&);

    void* slot;
};

}  // namespace trellwick
