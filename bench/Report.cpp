/*
 * Prints benchmark figures as aligned lines on standard output. Failed budgets and unmeasurable
 * figures are tallied in two counters that start at zero and only grow, so the getters give totals
 * for the whole run.
 */
#include "bench/Report.h"

#include <algorithm>
#include <stdio.h>

namespace {

int failedBudgets;
int brokenFigures;

}  // namespace

void BudgetText(const char* figure, const char* text, const char* budget, bool holds)
{
    printf("%-40s %14s   budget %-14s %s\n", figure, text, budget, holds ? "holds" : "FAILS");
    if (!holds)
        ++failedBudgets;
}

void Budget(const char* figure, double value, const char* format, const char* budget, bool holds)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    BudgetText(figure, text, budget, holds);
}

void Record(const char* figure, const char* text)
{
    printf("%-40s %14s   (for the record)\n", figure, text);
}

void Broken(const char* figure, const char* why)
{
    printf("%-40s %14s   %s\n", figure, "-", why);
    ++brokenFigures;
}

int FailedBudgets()
{
    return failedBudgets;
}

int BrokenFigures()
{
    return brokenFigures;
}

double Median(double* values, int count)
{
    std::sort(values, values + count);
    // Five values give the one at index 2; four give the mean of indexes 1 and 2. The count must
    // be at least 1.
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Now()
{
    LARGE_INTEGER now, zero;
    QueryPerformanceCounter(&now);
    // Measuring from zero turns the raw counter reading into seconds through the same conversion.
    zero.QuadPart = 0;
    return Seconds(zero, now);
}
