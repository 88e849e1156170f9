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
struct HeapWideText {
    static void Release(wchar_t* text) { MemFree(text); }
};
}  // namespace HandleRelease
/// \endcond

/// A NUL-ended text in a block of the kit's heap, freed with its owner.
typedef CUnique<char*, HandleRelease::HeapText> CUniqueText;

/// Replaces copy by a copy of text. False when the block cannot be allocated;
/// copy is then empty. The copy is made first, so text may be copy's own.
bool CopyText(const char* text, CUniqueText& copy);

/// A NUL-ended UTF-16 text in a block of the kit's heap, freed with its owner.
typedef CUnique<wchar_t*, HandleRelease::HeapWideText> CUniqueWideText;

/// Replaces copy by a copy of the window's text, converted to the process's
/// code page: for the kit's char* interface only, as a character that code
/// page lacks is lost. False when the window has no text or the block cannot
/// be allocated; copy is then empty.
bool CopyWindowText(HWND window, CUniqueText& copy);

/// Replaces copy by the window's text in UTF-16, as the platform keeps it
/// (GetWindowTextW): whole in any code page, for drawing and for screen
/// readers. False when the window has no text or the block cannot be
/// allocated; copy is then empty.
bool CopyWindowTextW(HWND window, CUniqueWideText& copy);

/// Replaces copy by a copy of UTF-16 text; false when the block cannot be
/// allocated, copy then empty.
bool CopyText(const wchar_t* text, CUniqueWideText& copy);

/// Replaces copy by text of the process's code page (GetACP) in UTF-16. False
/// when text is null or the block cannot be allocated; copy is then empty.
bool WidenText(const char* text, CUniqueWideText& copy);

/// Replaces copy by UTF-16 text converted to the process's code page, for the
/// kit's char* interface. False when text is null or the block cannot be
/// allocated; copy is then empty.
bool NarrowText(const wchar_t* text, CUniqueText& copy);

}  // namespace trellwick
