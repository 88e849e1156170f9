#pragma once
#include <windows.h>

// One line per figure: its value and its budget with whether it holds, or
// its value for the record, or why it could not be measured. The driver's
// exit code comes from the two counts.
void BudgetText(const char* figure, const char* text, const char* budget, bool holds);
// The format takes the one value.
void Budget(const char* figure, double value, const char* format, const char* budget, bool holds);
void Record(const char* figure, const char* text);
void Broken(const char* figure, const char* why);
int FailedBudgets();
int BrokenFigures();

// Sorts the values.
double Median(double* values, int count);
double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to);
// Seconds of the performance counter.
double Now();
