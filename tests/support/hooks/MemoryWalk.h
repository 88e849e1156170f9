#pragma once
#include <windows.h>

#include <string>

// Whether a page protection lets the page be written and executed at once
// (PAGE_EXECUTE_READWRITE or PAGE_EXECUTE_WRITECOPY).
bool WritableAndExecutable(DWORD protection);

// Committed regions of a process that are writable and executable at once,
// by a walk over its whole address space with VirtualQueryEx; where holds
// each one's address, size and kind.
int WritableCodeRegions(HANDLE process, std::string* where = 0);

// Whether address lies in a committed page of this process that is
// executable and not writable.
bool InExecuteReadPage(const void* address);
