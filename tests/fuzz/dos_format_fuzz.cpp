// The DOS runtime's formatter against glibc's snprintf, byte for byte, on
// any value in each format the calculator prints with, into a buffer of
// any size: the same bytes written, nothing past the size, the same length.
//
// Input: FORMAT (an index into the formats below), SIZE (the buffer size,
// 0..63; 64 and above mean 64), then eight bytes: a double for the double
// formats, its low 32 bits for the integer ones.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dos/runtime/printf/format.h"
#include "tests/dos_runtime/double_samples.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr size_t doubleFormatCount = sizeof numlet_test::kCalculatorFormats / sizeof numlet_test::kCalculatorFormats[0];

// The integer formats: the hexadecimal display (an unsigned 32-bit long on
// DOS), the scientific exponent, the message of an unknown error kind.
enum IntegerFormat { hexDisplay, exponentField, errorMessage, integerFormatCount };

constexpr size_t bufferBytes = 64;

struct Printed {
    char buffer[bufferBytes + 1];
    int length;
};

template <typename Value>
void printBoth(const char* format, size_t size, Value value, Printed& ours, Printed& theirs) {
    ours.length = dosrt::format(ours.buffer, size, format, value);
    theirs.length = std::snprintf(theirs.buffer, size, format, value);
}

void printInteger(int which, size_t size, uint32_t bits, Printed& ours, Printed& theirs) {
    switch (which) {
        case hexDisplay: printBoth("%-17lx", size, (unsigned long)bits, ours, theirs); break;
        case exponentField: printBoth("%4d", size, int(int32_t(bits)), ours, theirs); break;
        default: printBoth("Exception %-7d", size, int(int32_t(bits)), ours, theirs); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    const size_t which = in.next() % (doubleFormatCount + integerFormatCount);
    const uint8_t sizeByte = in.next();
    const size_t bufferSize = sizeByte < bufferBytes ? sizeByte : bufferBytes;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(in.next()) << (8 * i);

    Printed ours, theirs;
    std::memset(ours.buffer, 0x55, sizeof ours.buffer);
    std::memset(theirs.buffer, 0x55, sizeof theirs.buffer);
    if (which < doubleFormatCount)
        printBoth(numlet_test::kCalculatorFormats[which], bufferSize, numlet_test::doubleFromBits(bits), ours,
                  theirs);
    else
        printInteger(int(which - doubleFormatCount), bufferSize, uint32_t(bits), ours, theirs);
    fuzz::check(ours.length == theirs.length, "the length differs from glibc's");
    fuzz::check(std::memcmp(ours.buffer, theirs.buffer, sizeof ours.buffer) == 0,
                "the bytes written differ from glibc's");
    return 0;
}
