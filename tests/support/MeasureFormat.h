#pragma once
#include <stdarg.h>

#include "framework/FmtString.h"

// What CFmtString::MeasureFormat gives for the format with the arguments of the call.
inline int Measure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int total = trellwick::CFmtString::MeasureFormat(format, args);
    va_end(args);
    return total;
}
