// The dispatch table, and the page and edge keys it leads to.
#include "engine/dispatch_table.h"

#include "engine/operations.h"
#include "engine/stack_entry.h"
#include "face/face.h"
#include "face/window.h"

namespace {

// Page and edge keys redraw the whole face themselves and serve no key of
// their own: the page they leave in force lasts for the next key.
void endRedrawingKey() {
    loop.revertPage = false;
    loop.redisplay = false;
    calc.flashKey = 0;
}

void togglePage(Page target) {
    calc.page = calc.page == target ? 0 : target;
    drawFace();
    endRedrawingKey();
}

void keyPage1() { togglePage(1); }
void keyPage2() { togglePage(2); }

void keyEdgeLeft() {
    placeWindow(0, calc.windowRow);
    endRedrawingKey();
}
void keyEdgeRight() {
    placeWindow(windowMaxCol(), calc.windowRow);
    endRedrawingKey();
}
void keyEdgeTop() {
    placeWindow(calc.windowCol, 0);
    endRedrawingKey();
}
void keyEdgeBottom() {
    placeWindow(calc.windowCol, windowMaxRow());
    endRedrawingKey();
}

// The digit itself goes in after the flash, from the main loop.
void digitKey() {}

// Hexadecimal digits A..F: entered after the flash in hexadecimal mode; in
// decimal mode the key does nothing and is not flashed.
void hexLetterKey() {
    if (!calc.hexMode) calc.flashKey = 0;
}

const KeyRow keyTable[] = {
    // Enter:      ENTER; RAD/DEG; LOG
    {0x0D, 0, 16, {keyEnter, opToggleAngle, opLog}},
    // '*':        multiply; X<>Y; Y^X
    {'*', 0, 3, {opMultiply, keySwap, opPower}},
    // '+':        add; DEC/HEX; LNX (refused in hex, still flashes)
    {'+', 0, 5, {opAdd, opToggleHex, opLn}},
    // '-':        subtract; FIX (nothing in hex); e^X (nothing in hex)
    {'-', 0, 4, {opSubtract, keyFix, opExp}},
    // '.':        decimal point; X^2; square root
    {'.', 0, 17, {keyDecimalPoint, opSquare, opSqrt}},
    // '/':        divide; CLX; 1/X (refused in hex, still flashes)
    {'/', 0, 2, {opDivide, keyClx, opReciprocal}},
    // '0':        digit; ROLL; 10^X
    {'0', 0, 6, {digitKey, keyRoll, opTenPower}},
    // '1':        digit; A (nothing in decimal); STO
    {'1', 0, 7, {digitKey, hexLetterKey, keySto}},
    // '2':        digit; B (nothing in decimal); RCL
    {'2', 0, 8, {digitKey, hexLetterKey, keyRcl}},
    // '3':        digit; C (nothing in decimal); LST
    {'3', 0, 9, {digitKey, hexLetterKey, keyLst}},
    // '4':        digit; D (nothing in decimal); ASN (nothing in hex)
    {'4', 0, 10, {digitKey, hexLetterKey, opAsin}},
    // '5':        digit; E (nothing in decimal); ACS (nothing in hex)
    {'5', 0, 11, {digitKey, hexLetterKey, opAcos}},
    // '6':        digit; F (nothing in decimal); ATN (nothing in hex)
    {'6', 0, 12, {digitKey, hexLetterKey, opAtan}},
    // '7':        digit; EEX (nothing in hex); SIN (nothing in hex)
    {'7', 0, 13, {digitKey, keyEex, opSin}},
    // '8':        digit; CHS; COS (nothing in hex)
    {'8', 0, 14, {digitKey, keyChs, opCos}},
    // '9':        digit; pi (nothing in hex); TAN (nothing in hex)
    {'9', 0, 15, {digitKey, keyPi, opTan}},
    // '[', Insert: page 1 on every page
    {'[', 0x5200, 0, {keyPage1, keyPage1, keyPage1}},
    // ']', Delete: page 2 on every page
    {']', 0x5300, 0, {keyPage2, keyPage2, keyPage2}},
    // 'a', Home:  window to the left edge
    {'a', 0x4700, 0, {keyEdgeLeft, keyEdgeLeft, keyEdgeLeft}},
    // 's', End:   window to the right edge
    {'s', 0x4F00, 0, {keyEdgeRight, keyEdgeRight, keyEdgeRight}},
    // 'w', PgUp:  window to the top edge
    {'w', 0x4900, 0, {keyEdgeTop, keyEdgeTop, keyEdgeTop}},
    // 'z', PgDn:  window to the bottom edge
    {'z', 0x5100, 0, {keyEdgeBottom, keyEdgeBottom, keyEdgeBottom}},
};

}  // namespace

const KeyRow* findKeyRow(KeyCode key) {
    for (const KeyRow& row : keyTable) {
        if (row.code == key || (row.alias != 0 && row.alias == key)) return &row;
    }
    return nullptr;
}
