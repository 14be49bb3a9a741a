// Taking the terminal over for the calculator and handing it back.
#include "platform/terminal/screen_handover.h"

#include <algorithm>
#include <cstdio>

#include "platform/terminal/overlay_renderer.h"

namespace terminal {
namespace {

constexpr char charsetDesignators[4] = {'(', ')', '*', '+'};

std::string moveTo(int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    return text;
}

// A cell printed again as the shadow has it, in its rendition and
// hyperlink (an erased one as a space, which shows the same).
std::string reprint(const ShadowScreen& shadow, int row, int column) {
    const Cell cell = shadow.cell(row, column);
    std::string out = moveTo(row, column) + sgrForRendition(cell.rendition);
    if (!shadow.penLinkSequence().empty()) out += shadow.hyperlinkSequence(cell.rendition.link);
    return out + utf8Of(cell);
}

// The cursor where the shadow has it: a cursor that waits to wrap after the
// last character at the right edge is put back by printing that character
// again, with autowrap on (a cursor move would lose the wrap); else a move.
// In origin mode, set first (it homes the cursor), the place counts from the
// margins. From the drawing state.
std::string cursorFromShadow(const ShadowScreen& shadow) {
    const TrackedModes& m = shadow.modes();
    const ShadowCursor cursor = shadow.cursor();
    std::string out = m.origin ? "\x1b[?6h" : "";
    const int top = m.origin && m.marginTop > 0 ? m.marginTop - 1 : 0;
    int glyphColumn = 0;
    const bool waits = shadow.lastWasCharacter() && cursor.column == shadow.columns() - 1 &&
                       shadow.lastCharacterEndedRow(cursor.row, &glyphColumn);
    if (!waits) return out + moveTo(std::max(cursor.row - top, 0), cursor.column);
    std::string glyph = reprint(shadow, cursor.row, glyphColumn);
    if (top > 0) glyph.replace(0, moveTo(cursor.row, glyphColumn).size(), moveTo(cursor.row - top, glyphColumn));
    if (!m.autowrap) return out + "\x1b[?7h" + glyph + "\x1b[?7l";
    return out + glyph;
}

}  // namespace

std::string drawingState(const ShadowScreen& shadow, bool reset) {
    const TrackedModes& m = shadow.modes();
    std::string out = "\x1b[?25l";
    if (m.insert) out += "\x1b[4l";
    if (m.origin || reset) out += "\x1b[?6l";
    if (m.charset[0] != 'B' || m.shiftedIn != 0 || reset) out += "\x1b(B\x0f";
    // A single shift the program left waiting takes the calculator's first
    // character: from ASCII, so that it draws as itself.
    if (const int shift = shadow.singleShift()) out += std::string("\x1b") + charsetDesignators[shift] + 'B';
    // Autowrap on: a mark drawn after a character in the last column joins
    // it only while the cursor waits to wrap there.
    if (!m.autowrap) out += "\x1b[?7h";
    return out;
}

std::string penAndModes(const ShadowScreen& shadow, bool allSets, bool originAlreadySet) {
    const TrackedModes& m = shadow.modes();
    std::string out = sgrForRendition(shadow.pen());
    out += shadow.penLinkSequence();
    const int shift = shadow.singleShift();
    for (int set = 0; set < 4; ++set)
        if (allSets || set == shift || (set == 0 && m.charset[0] != 'B'))
            out += std::string("\x1b") + charsetDesignators[set] + char(m.charset[set]);
    if (m.shiftedIn == 1) out += "\x0e";
    if (m.shiftedIn == 2) out += "\x1bn";
    if (m.shiftedIn == 3) out += "\x1bo";
    if (m.insert) out += "\x1b[4h";
    if (m.origin && !originAlreadySet) out += "\x1b[?6h";
    if (allSets || !m.autowrap) out += m.autowrap ? "\x1b[?7h" : "\x1b[?7l";
    // Last: the single shift still waits for the program's next character.
    if (shift == 2) out += "\x1bN";
    if (shift == 3) out += "\x1bO";
    return out;
}

std::string cursorLook(const ShadowScreen& shadow, bool anyVisibility) {
    const ShadowCursor cursor = shadow.cursor();
    std::string out;
    if (cursor.shape != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "\x1b[%d q", cursor.shape);
        out += text;
    }
    if (cursor.visible) out += "\x1b[?25h";
    else if (anyVisibility) out += "\x1b[?25l";
    return out;
}

std::string stateFromShadow(const ShadowScreen& shadow, bool restored) {
    std::string out;
    if (restored) out += "\x1b[?6l\x1b(B\x0f\x1b[?7h";
    // The cursor (which may print its character) in the drawing state; then
    // the pen and the modes, which change how characters print. REP's
    // character is not given back: printing it again where the shadow has
    // it would show wrong where the terminal read the line otherwise.
    out += cursorFromShadow(shadow);
    out += penAndModes(shadow, restored, true);
    return out + cursorLook(shadow, restored);
}

}  // namespace terminal
