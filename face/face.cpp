// Drawing the number-pad picture and flashing the label of a key taken.
#include "face/face.h"

#include "engine/display_format.h"
#include "face/face_tables.h"
#include "face/text_screen.h"

namespace {

constexpr KeyIndex plusKey = 5;
constexpr KeyIndex enterKey = 16;
constexpr uint16_t flashMs = 250;

// Indexes the tables can take whatever the state holds: an unknown page
// shows page 0, any non-zero mode the mode 1 labels.
int pageIndex() { return calc.page < pageCount ? calc.page : 0; }
int modeIndex(uint8_t mode) { return mode != 0 ? 1 : 0; }

void drawText(uint8_t dx, uint8_t dy, const char* text, uint8_t attribute) {
    gotoCell(uint8_t(calc.windowCol + dx), uint8_t(calc.windowRow + dy));
    putString(text, attribute);
}

// '+' or Enter: three lines down from the key's place.
void drawTallKey(KeyIndex key, uint8_t attribute) {
    const bool plus = key == plusKey;
    const int mode = modeIndex(plus ? calc.hexMode : calc.angleMode);
    const auto& lines = tallLabels[plus ? tallPlus : tallEnter][pageIndex()][mode];
    for (uint8_t line = 0; line < 3; ++line)
        drawText(keyColumn[key], uint8_t(keyRow[key] + line), lines[line], attribute);
}

void drawKey(KeyIndex key, uint8_t attribute) {
    if (key == plusKey || key == enterKey)
        drawTallKey(key, attribute);
    else
        drawText(keyColumn[key], keyRow[key], keyLabels[key][pageIndex()], attribute);
}

}  // namespace

void drawFace() {
    for (uint8_t line = 0; line < windowHeight; ++line)
        drawText(0, line, faceTemplates[pageIndex()][line], attrNormal);
    showX();
    drawTallKey(plusKey, attrNormal);
    drawTallKey(enterKey, attrNormal);
}

void flashLabel(KeyIndex key) {
    if (key < 2 || key >= keyCount) return;   // no label of its own to flash
    drawKey(key, attrFlash);
    platform::pause(flashMs);
    drawKey(key, attrNormal);
}
