#pragma once
#include <windows.h>

// The web address that the program's links open: the string value
// "Link Target" under HKEY_CURRENT_USER\Software\Trellwick when it is an
// http:// or https:// address, otherwise the program's home page.
enum { LINK_TARGET_SIZE = 2048 };  // with the NUL; a longer setting is ignored

extern const char defaultLinkTarget[];

// Fills target, LINK_TARGET_SIZE bytes, and returns it.
const char* ReadLinkTarget(char* target);

// An http:// or https:// address with a host part, made only of printable
// ASCII without blanks or quotes, so that it stays one argument of whatever
// command the shell opens it with.
bool IsWebAddress(const char* text);
