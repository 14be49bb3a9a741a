// The keys that read keys of their own: STO, RCL, FIX and EEX.
#include <cmath>
#include <cstdio>

#include "engine/display_format.h"
#include "engine/main_loop.h"
#include "engine/stack_entry.h"
#include "face/face.h"
#include "face/text_screen.h"

namespace {

constexpr KeyIndex fixKeyIndex = 4;
constexpr KeyIndex stoKeyIndex = 7;
constexpr KeyIndex rclKeyIndex = 8;
constexpr KeyIndex eexKeyIndex = 13;
constexpr KeyIndex chsKeyIndex = 14;

bool isDigitKey(KeyCode k) { return k >= '0' && k <= '9'; }

// '0'..'9' sit on KeyIndex 6..15.
KeyIndex digitKeyIndex(KeyCode k) { return KeyIndex(k - 0x2A); }

// Flashes the key that was taken, then shows the digit labels it asks for.
void beginPrompt(KeyIndex key) {
    flashLabel(key);
    calc.page = 0;
    drawFace();
}

// The exponent as typed so far, over the last three cells of the display.
void echoExponent(double exponent) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f", exponent);
    gotoCell(uint8_t(calc.windowCol + 16), uint8_t(calc.windowRow + 2));
    putString(text, attrNormal);
}

// Reads the exponent keys until EEX is pressed again, or until the
// calculator closes, which ends it as EEX would; returns the exponent.
double readExponent() {
    double magnitude = 0.0;   // at most two digits: the older one falls off
    bool negative = false;    // kept apart so that CHS before a digit counts
    KeyCode k = 0;
    while (readPromptKey(k)) {
        if (k == '[' || k == 0x5200) {
            calc.page = calc.page == 1 ? 0 : 1;
            drawFace();
        } else if (calc.page == 0) {
            if (isDigitKey(k)) {
                flashLabel(digitKeyIndex(k));
                const int older = int(magnitude) % 10;
                magnitude = double(older * 10 + (k - '0'));
            }
        } else if (k == '7') {
            flashLabel(eexKeyIndex);
            break;
        } else if (k == '8') {
            flashLabel(chsKeyIndex);
            negative = !negative;
            calc.page = 0;
            drawFace();
        }
        echoExponent(negative ? -magnitude : magnitude);
    }
    return negative ? -magnitude : magnitude;
}

// The one key STO, RCL and FIX read: a digit, else 0 (any other key, or
// the calculator closing, which counts as a key that is not a digit).
KeyCode readDigitKey() {
    KeyCode k = 0;
    return readPromptKey(k) && isDigitKey(k) ? k : 0;
}

}  // namespace

void keySto() {
    calc.flashKey = 0;
    beginPrompt(stoKeyIndex);
    const KeyCode k = readDigitKey();
    if (k == 0) return;
    flashLabel(digitKeyIndex(k));
    calc.storage[k - '0'] = calc.x;
    calc.liftState = 1;
}

void keyRcl() {
    calc.flashKey = 0;
    beginPrompt(rclKeyIndex);
    const KeyCode k = readDigitKey();
    if (k == 0) return;
    flashLabel(digitKeyIndex(k));
    saveLastX();
    liftStack();
    calc.x = calc.storage[k - '0'];
    showX();
    calc.liftState = 1;
}

void keyFix() {
    if (calc.hexMode) {
        calc.flashKey = 0;
        return;
    }
    beginPrompt(fixKeyIndex);
    const KeyCode k = readDigitKey();
    if (k != 0) {
        calc.fixDigits = uint8_t(k - '0');
        flashLabel(digitKeyIndex(k));
    }
    showX();
    calc.flashKey = 0;
}

void keyEex() {
    if (calc.hexMode) {
        calc.flashKey = 0;
        return;
    }
    beginPrompt(eexKeyIndex);
    const double exponent = readExponent();
    calc.x = calc.x * std::pow(10.0, exponent);
    calc.flashKey = 0;
    calc.liftState = 1;
}
