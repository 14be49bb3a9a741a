// The keys that compute: arithmetic, powers, logarithms, trigonometry, modes.
#pragma once

void opAdd();
void opSubtract();
void opMultiply();
void opDivide();
void opSquare();        // X^2
void opToggleHex();     // DEC/HEX
void opToggleAngle();   // RAD/DEG
void opReciprocal();    // 1/X
void opPower();         // Y^X
void opExp();           // e^X
void opSin();
void opCos();
void opTan();
void opAsin();
void opAcos();
void opAtan();
void opTenPower();      // 10^X
void opSqrt();
void opLn();
void opLog();
