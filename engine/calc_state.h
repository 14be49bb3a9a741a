// The calculator's whole state: one record for the whole residency.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;   // character code, or scan code * 256 when it is 0
using KeyIndex = int16_t;   // 0 none, 1 Num Lock, 2 '/', ... 16 Enter, 17 '.'
using Page = uint8_t;       // 0, 1 or 2
using MathErrorKind = int16_t;

enum MoveDirection : uint8_t { moveUp = 1, moveDown = 2, moveRight = 4, moveLeft = 8 };

struct CalcState {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double t = 0.0;
    uint8_t liftState = 0;        // 0 continue, 1 lift and start, 2 start without lift
    double decimalScale = 0.1;
    uint8_t hexMode = 0;
    uint8_t angleMode = 0;
    Page page = 0;
    uint8_t fixDigits = 4;
    // Written by the keyboard interrupt, read by the main loop: single bytes.
    volatile uint8_t moveDirection = 0;
    volatile uint8_t extendedPrefix = 0;
    volatile uint8_t moving = 0;
    double lastX = 0.0;
    double storage[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t windowCol = 59;
    uint8_t windowRow = 0;
    volatile uint8_t busy = 0;
    volatile uint8_t popupPending = 0;
    KeyIndex flashKey = 0;
    // Written by the keyboard interrupt that turns Num Lock off while the
    // calculator is up: the buffer's tail word then (written first), and
    // that such a keystroke came. Keys typed before it are the calculator's.
    volatile uint16_t closingTail = 0;
    volatile uint8_t closing = 0;
};

extern CalcState calc;

// Flags of one run of mainLoop, set afresh on every call.
struct LoopFlags {
    bool revertPage = false;
    bool redisplay = true;
    bool pointEntered = false;
};

extern LoopFlags loop;

// Puts every field back to its load-time value. Only tests and tools that
// run several calculators in one process call it; the program never does.
void resetCalcState();
