// The math error report: a 17-character message in the display, then one key.
#include <cstdio>

#include "engine/main_loop.h"
#include "engine/math_error.h"
#include "face/text_screen.h"

namespace {

// One message per kind, each exactly the 17 cells of the display field.
const char* const messages[] = {
    "Improper Argument",   // 1 domain
    "Singularity      ",   // 2 singularity
    "Overflow         ",   // 3 overflow
    "Underflow        ",   // 4 underflow
    "No Significance  ",   // 5 total loss of significance
};

}  // namespace

double reportMathError(MathErrorKind kind) {
    char other[24];
    const char* text = other;
    if (kind >= 1 && kind <= 5) {
        text = messages[kind - 1];
    } else {
        std::snprintf(other, sizeof other, "Exception %-7d", int(kind));
    }
    gotoCell(uint8_t(calc.windowCol + 2), uint8_t(calc.windowRow + 2));
    putString(text, attrNormal);
    KeyCode key = 0;
    readPromptKey(key);   // taken and not dispatched; closing ends the wait too
    calc.flashKey = 0;
    return 0.0;
}
