#pragma once
#include <windows.h>

// Points every import-table entry of this exe that holds `original` at
// `replacement`; the number of entries changed.
int PatchImports(const void* original, const void* replacement);
