// snprintf and vsnprintf with the C signatures, for the DOS programs.
// (Not <cstdio>: its declarations carry host-library attributes; the names
// and argument types are the C ones.)
#include "platform/dos/runtime/printf/format.h"

extern "C" int vsnprintf(char* out, size_t size, const char* format, va_list args)
{
    return dosrt::formatTo(out, size, format, args);
}

extern "C" int snprintf(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = dosrt::formatTo(out, size, format, args);
    va_end(args);
    return length;
}
