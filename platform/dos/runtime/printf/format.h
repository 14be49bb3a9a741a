// Formatted printing for the DOS build: the snprintf conversions the
// calculator uses, with glibc's output for every argument.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace dosrt {

// Formats like C's vsnprintf: writes at most size - 1 characters and a
// terminating NUL into out (nothing when size is 0) and returns the length
// the whole output would have.
//
// Only what the calculator prints with: the conversions d, x and f, their
// long forms ld and lx, and %%; the flag '-'; a width given as digits, and
// for f a precision. %f prints the exact decimal value of the double rounded to the
// precision, ties to even, as glibc does in the default rounding mode; "inf",
// "nan" (and "-nan" for a NaN with its sign bit set). Anything else after a
// '%' (another flag, '*', another length or conversion) is copied to the
// output as it stands.
int formatTo(char* out, size_t size, const char* format, va_list args);

// formatTo with the arguments given directly.
int format(char* out, size_t size, const char* format, ...);

}  // namespace dosrt
