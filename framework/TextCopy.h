#pragma once
/// \file
/// Owned heap copies of ANSI text.
#include "Handles.h"
#include "Memory.h"

namespace trellwick {

/// \cond
namespace HandleRelease {
struct HeapText {
    static void Release(char* text) { MemFree(text); }
};
}  // namespace HandleRelease
/// \endcond

/// A NUL-ended text in a block of the kit's heap, freed with its owner.
typedef CUnique<char*, HandleRelease::HeapText> CUniqueText;

/// Replaces copy by a copy of text. False when the block cannot be allocated;
/// copy is then empty. The copy is made first, so text may be copy's own.
bool CopyText(const char* text, CUniqueText& copy);

/// Replaces copy by a copy of the window's text. False when the window has no
/// text or the block cannot be allocated; copy is then empty.
bool CopyWindowText(HWND window, CUniqueText& copy);

}  // namespace trellwick
