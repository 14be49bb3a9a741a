// The one CalcState instance, initialised by loading.
#include "engine/calc_state.h"

CalcState calc;
LoopFlags loop;

void resetCalcState() {
    // Field by field through a fresh record: the volatile bytes rule out a
    // plain structure assignment.
    const CalcState fresh;
    calc.x = fresh.x;
    calc.y = fresh.y;
    calc.z = fresh.z;
    calc.t = fresh.t;
    calc.liftState = fresh.liftState;
    calc.decimalScale = fresh.decimalScale;
    calc.hexMode = fresh.hexMode;
    calc.angleMode = fresh.angleMode;
    calc.page = fresh.page;
    calc.fixDigits = fresh.fixDigits;
    calc.moveDirection = fresh.moveDirection;
    calc.extendedPrefix = fresh.extendedPrefix;
    calc.moving = fresh.moving;
    calc.lastX = fresh.lastX;
    for (int i = 0; i < 10; ++i) calc.storage[i] = fresh.storage[i];
    calc.windowCol = fresh.windowCol;
    calc.windowRow = fresh.windowRow;
    calc.busy = fresh.busy;
    calc.popupPending = fresh.popupPending;
    calc.flashKey = fresh.flashKey;
    calc.closingTail = fresh.closingTail;
    calc.closing = fresh.closing;
    loop = LoopFlags{};
}
