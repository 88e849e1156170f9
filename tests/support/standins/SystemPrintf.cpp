#include "tests/support/standins/SystemPrintf.h"

#include <stdarg.h>
#include <stdio.h>

// Built with the same stdio choice as framework/FmtString.cpp.
int SystemSnprintf(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = vsnprintf(buffer, size, format, args);
    va_end(args);
    return written;
}
