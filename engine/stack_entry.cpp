// Number entry and the stack keys: digits, point, ENTER, CLX, X<>Y, ROLL,
// CHS, pi and LST.
#include "engine/stack_entry.h"

namespace {

constexpr double pi = 3.141592653589793;

// The first digit or point of a fresh number: lift when the last key asked for
// it, then start from an empty X.
void startNumber() {
    if (calc.liftState == 1) liftStack();
    calc.x = 0.0;
    calc.liftState = 0;
}

void enterDecimalDigit(int digit) {
    if (calc.liftState != 0) {
        startNumber();
        calc.decimalScale = 0.1;
        loop.pointEntered = false;
    }
    if (calc.hexMode) {
        calc.x = 16.0 * calc.x + digit;
    } else if (!loop.pointEntered) {
        calc.x = 10.0 * calc.x + digit;
    } else {
        calc.x = calc.x + digit * calc.decimalScale;
        calc.decimalScale = calc.decimalScale / 10.0;   // one rounding per digit
    }
}

void enterHexLetter(int digit) {
    if (calc.liftState != 0) startNumber();
    calc.x = 16.0 * calc.x + digit;
}

}  // namespace

void liftStack() {
    calc.t = calc.z;
    calc.z = calc.y;
    calc.y = calc.x;
}

void dropStack() {
    calc.y = calc.z;
    calc.z = calc.t;
}

void saveLastX() { calc.lastX = calc.x; }

void enterDigit(KeyCode key) {
    if (calc.page == 0 && key >= '0' && key <= '9') {
        enterDecimalDigit(key - '0');
    } else if (calc.page == 1 && calc.hexMode && key >= '1' && key <= '6') {
        enterHexLetter(key - '1' + 10);
    }
}

void keyDecimalPoint() {
    loop.pointEntered = true;
    if (calc.liftState != 0 && !calc.hexMode) {
        startNumber();
        calc.decimalScale = 0.1;
    }
}

void keyEnter() {
    liftStack();
    calc.liftState = 2;
}

void keyClx() {
    saveLastX();
    calc.x = 0.0;
}

void keySwap() {
    saveLastX();
    const double oldX = calc.x;
    calc.x = calc.y;
    calc.y = oldX;
    calc.liftState = 1;
}

void keyRoll() {
    const double oldX = calc.x;
    saveLastX();
    calc.x = calc.y;
    calc.y = calc.z;
    calc.z = calc.t;
    calc.t = oldX;
    calc.liftState = 1;
}

void keyChs() {
    saveLastX();
    calc.x = -calc.x;
    calc.liftState = 1;
}

void keyPi() {
    if (calc.hexMode) {
        calc.flashKey = 0;
        return;
    }
    saveLastX();
    liftStack();
    calc.x = pi;
    calc.liftState = 1;
}

void keyLst() {
    liftStack();
    calc.x = calc.lastX;
    calc.liftState = 1;
}
