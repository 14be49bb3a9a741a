// 16-bit check program: runs the DOS math functions inside DOSBox on the
// shared sample arguments and writes each result's bit pattern, 16 hex
// digits a line, function by function, to standard output. It calls them by
// their C library names, as the calculator does, so the forwarding in
// math_symbols.cpp is checked too.
// usage: MATHCHK [function number]   (all functions without one)
#include <cstdint>

#include "platform/dos/pc_io.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "tests/dos_math/math_samples.h"

extern "C" {
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan(double);
double exp(double);
double log(double);
double log10(double);
double pow(double, double);
double sqrt(double);
double floor(double);
double fabs(double);
}

namespace {

double callByCName(int f, mathsamples::Args x) {
  using namespace mathsamples;
  switch (f) {
    case kSin: return ::sin(x.a);
    case kCos: return ::cos(x.a);
    case kTan: return ::tan(x.a);
    case kAsin: return ::asin(x.a);
    case kAcos: return ::acos(x.a);
    case kAtan: return ::atan(x.a);
    case kExp: return ::exp(x.a);
    case kLog: return ::log(x.a);
    case kLog10: return ::log10(x.a);
    case kPow: return ::pow(x.a, x.b);
    case kSqrt: return ::sqrt(x.a);
    case kFloor: return ::floor(x.a);
    default: return ::fabs(x.a);
  }
}

char buffer[2048];
uint16_t used = 0;

void flush() {
  if (used != 0) dosWrite(1, buffer, used);
  used = 0;
}

void putHexLine(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  if (used + 18u > sizeof buffer) flush();
  for (int shift = 60; shift >= 0; shift -= 4) buffer[used++] = digits[(v >> shift) & 15];
  buffer[used++] = '\r';
  buffer[used++] = '\n';
}

// The function number on the command line, or -1 when there is none.
int chosenFunction() {
  const uint16_t psp = pc::programSegment();
  const uint8_t length = pc::farRead8(psp, 0x80);
  int n = -1;
  for (uint8_t i = 0; i < length && i < 126; ++i) {
    uint8_t c = pc::farRead8(psp, 0x81u + i);
    if (c >= '0' && c <= '9') n = (n < 0 ? 0 : n * 10) + (c - '0');
  }
  return n;
}

}  // namespace

extern "C" void dosMain() {
  using namespace mathsamples;
  int only = chosenFunction();
  for (int f = 0; f < kMathFunctionCount; ++f) {
    if (only >= 0 && f != only) continue;
    for (uint32_t i = 0; i < kDosSamples; ++i) {
      putHexLine(dosmath::bitsOf(callByCName(f, mathSample(f, i))));
    }
  }
  flush();
}
