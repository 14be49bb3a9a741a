// Taking the terminal over for the calculator and handing it back.
#include "platform/terminal/screen_handover.h"

#include <algorithm>
#include <cstdio>

#include "platform/terminal/overlay_renderer.h"

namespace terminal {

std::string takeOverSequence(const ShadowScreen& shadow, bool kitty) {
    const TrackedModes& m = shadow.modes();
    std::string out = "\x1b[?25l";
    if (m.insert) out += "\x1b[4l";
    if (m.origin) out += "\x1b[?6l";
    if (m.charset[0] != 'B' || m.shiftedIn != 0) out += "\x1b(B\x0f";
    if (kitty) out += "\x1b[>11u";   // disambiguate, event types, all keys as escapes
    return out;
}

std::string handBackSequence(const ShadowScreen& shadow, bool kitty) {
    const TrackedModes& m = shadow.modes();
    const ShadowCursor cursor = shadow.cursor();
    char text[48];
    std::string out;
    // The character REP repeats, printed again where it still shows (the
    // calculator printed others since), while the cursor goes by the whole
    // screen.
    int lastRow = 0, lastColumn = 0;
    const char32_t last = shadow.lastPrinted(&lastRow, &lastColumn);
    if (last != 0 && lastRow >= 0 && lastRow < shadow.rows() && lastColumn >= 0 && lastColumn < shadow.columns()) {
        const Cell cell = shadow.cell(lastRow, lastColumn);
        if (cell.chars[0] == last && cell.chars[1] == 0 && cell.width != 0) {
            std::snprintf(text, sizeof text, "\x1b[%d;%dH", lastRow + 1, lastColumn + 1);
            out += text + sgrForRendition(cell.rendition);
            if (!shadow.penLinkSequence().empty()) out += shadow.hyperlinkSequence(cell.rendition.link);
            appendUtf8(out, last);
        }
    }
    // Origin mode next: setting it moves the cursor, and the cursor goes
    // by the scrolling region's top from then on.
    int row = cursor.row;
    if (m.origin) {
        out += "\x1b[?6h";
        if (m.marginTop > 0) row -= m.marginTop - 1;
    }
    // A cursor that waits to wrap after the last character at the right
    // edge is put back by printing that character again, in its own
    // rendition and hyperlink, with autowrap on (the program may have turned
    // it off since); a cursor move would lose the wrap. A cell erased since
    // (a line feed that keeps the wait) becomes a space in its rendition,
    // which shows the same.
    int glyphColumn = 0;
    const bool waitsToWrap = shadow.lastWasCharacter() && cursor.column == shadow.columns() - 1 &&
                             shadow.lastCharacterEndedRow(cursor.row, &glyphColumn);
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", std::max(row, 0) + 1, (waitsToWrap ? glyphColumn : cursor.column) + 1);
    out += text;
    if (waitsToWrap) {
        const Cell cell = shadow.cell(cursor.row, glyphColumn);
        out += sgrForRendition(cell.rendition);
        if (!shadow.penLinkSequence().empty()) out += shadow.hyperlinkSequence(cell.rendition.link);
        if (!m.autowrap) out += "\x1b[?7h";
        out += utf8Of(cell);
        if (!m.autowrap) out += "\x1b[?7l";
    }
    out += sgrForRendition(shadow.pen());
    out += shadow.penLinkSequence();
    if (m.charset[0] != 'B') out += std::string("\x1b(") + char(m.charset[0]);
    if (m.shiftedIn == 1) out += "\x0e";
    if (m.shiftedIn == 2) out += "\x1bn";
    if (m.shiftedIn == 3) out += "\x1bo";
    if (m.insert) out += "\x1b[4h";
    if (cursor.shape != 0) {
        std::snprintf(text, sizeof text, "\x1b[%d q", cursor.shape);
        out += text;
    }
    if (cursor.visible) out += "\x1b[?25h";
    if (kitty) out += "\x1b[<u";
    return out;
}

}  // namespace terminal
