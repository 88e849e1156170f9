#pragma once
#include <stddef.h>

// snprintf of the C run time that CFmtString formats its numbers with, for
// tests that compare its text with the run time's.
int SystemSnprintf(char* buffer, size_t size, const char* format, ...);
