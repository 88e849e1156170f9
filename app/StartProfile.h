#pragma once
#include <windows.h>

// Marks of the program's steps at start, for the benchmark's profile. Only a
// program started with its start clock keeps them; otherwise a mark costs a
// test of one flag. At most 32 marks are kept.
void KeepStartSteps();
// The name must live as long as the process: a string literal.
void MarkStartStep(const char* name);
// "startup-step NAME MICROSECONDS" for each kept mark, counted from `from`.
void WriteStartSteps(HANDLE output, const LARGE_INTEGER& from, const LARGE_INTEGER& frequency);
