#pragma once
#include <windows.h>

namespace trellwick {

// Marks of the program's steps at start, for the benchmark's profile. Only a
// program started with its start clock keeps them; otherwise a mark costs a
// test of one flag. At most 32 marks are kept.

// The steps, by number: their names are the benchmark's (bench/StartUpFigures.cpp),
// so that the program carries none of them.
enum StartStep {
    START_TEMPLATE_MADE,
    START_INIT_LAYOUT,
    START_ICONS,
    START_ATTACH_CONTROLS,
    START_FIXED_TREE,
    START_BITMAP_BUTTON,
    START_LISTS_AND_TREES,
    START_DIALOG_CREATED,
    START_SHOW_WINDOW,
    START_COMMON_CONTROLS,
    START_STEP_COUNT
};

void KeepStartSteps();
void MarkStartStep(StartStep step);
// "startup-step NUMBER MICROSECONDS" for each kept mark, counted from `from`.
void WriteStartSteps(HANDLE output, const LARGE_INTEGER& from, const LARGE_INTEGER& frequency);

}  // namespace trellwick
