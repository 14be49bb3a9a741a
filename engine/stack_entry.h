// Number entry, the four-level stack, LAST X and the storage registers.
#pragma once

#include "engine/calc_state.h"

void liftStack();   // T = Z, Z = Y, Y = X
void dropStack();   // Y = Z, Z = T
void saveLastX();   // LAST X = X

void enterDigit(KeyCode key);   // after the digit key's flash

void keyDecimalPoint();
void keyEnter();
void keyClx();
void keySwap();     // X<>Y
void keyFix();
void keyRoll();
void keyEex();
void keyChs();
void keyPi();
void keySto();
void keyRcl();
void keyLst();
