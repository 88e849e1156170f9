#pragma once
/// \file
/// Where ANSI text may be cut: before a character, never inside one.
#include <windows.h>

namespace trellwick {

/// The bytes of text, at most limit, that hold only whole characters of the
/// code page codePage: a cut there never falls inside a character. UTF-8
/// (65001) is read by its sequences, a double-byte code page (932, 936, 949,
/// 950) by its lead bytes, and any other code page byte by byte; CP_ACP stands
/// for the process's code page. A byte that starts no character of the code
/// page is one of its own, and an unfinished UTF-8 sequence is one character,
/// as the platform's conversion reads them. Reads no byte at or past limit, so
/// the text need not end within it, and stops at its NUL.
int WholeCharacterBytes(UINT codePage, const char* text, int limit);

/// WholeCharacterBytes in the process's code page (GetACP).
int WholeCharacterBytes(const char* text, int limit);

}  // namespace trellwick
