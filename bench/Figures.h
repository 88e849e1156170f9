#pragma once

// Each group of figures measures and prints its lines through bench/Report.h.

// DispatchFigures.cpp: a message through a control's and a dialog's map
// against hand-written procedures.
void MeasureControlDispatch(int rounds, int sends);
void MeasureDialogDispatch(int rounds, int sends);

// BindingFigures.cpp: a window made, bound and destroyed with its object
// against the window alone, and the memory of 1,000 objects' thunks.
void MeasureBinding(int rounds, int windows);

// LayoutFigures.cpp: the layout engine's passes over generated dialogs. The
// counter of this exe's RedrawWindow calls goes in before them; false when
// the import cannot be changed.
bool InstallRedrawCounter();
void MeasureLayoutCost(int rounds, int work);
void MeasureLayoutRestore(int sizes);

// StartUpFigures.cpp: the program's start against the bare program's.
void MeasureStartUp(int rounds);
// The program's own clock to its first idle, dark against light, by its setting.
void MeasureDarkStartUp(int rounds);

// ProbeFigures.cpp: idle passes, timers, windows and memory of the benchmark
// builds after their start.
void MeasureProbes(int idleSeconds);
