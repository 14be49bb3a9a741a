// The rules of each outer terminal, as found by trying each one.
#include "platform/terminal/terminal_rules.h"

namespace terminal {

TerminalRules rulesFor(OuterTerminal outer) {
    TerminalRules r;   // xterm's but for its long UTF-8 forms: the default for terminals not known
    switch (outer) {
        case OuterTerminal::tmux:
            // printf 'xxxxxxxxxZ\e[KY' at 10 columns: Z stays, Y on the next
            // line; \n keeps the cursor at x = 10 (Y lands at the start of the
            // line after next); DECRC puts it back at column 9.
            r.wrapWaitsBeyondEdge = true;
            r.lineFeedKeepsWrap = true;
            r.reverseIndexKeepsWrap = true;
            r.saveCursorKeepsWrap = false;
            // abcdef\e[2LX: X at column 6; \e[?1049l on the normal screen
            // leaves the cursor where it is.
            r.lineEditsReturn = false;
            r.leavingRestoresAlways = false;
            // \e[3;5H\e7\e[?1049h\e8X: X at row 2, column 4; \e[44m then
            // \e[?1049h: the alternate screen blank in the default colour.
            r.savedCursorPerScreen = false;
            r.altScreenClearsInBackground = false;
            // A\xffB, A\xe6\xbcB, A\xed\xa0\x80B all show AB; \xc2\x9b
            // shows nothing; U+0378 and U+1FAE8 (unknown to glibc 2.36) too.
            r.replaceInvalidUtf8 = false;
            r.dropUnknownWidth = true;
            // A\xc9\xc3\xbcB shows AB: the ü's first byte goes with the broken
            // sequence; A\xf3\xf5\xb5\xc2\xadB shows AB too.
            r.utf8TakesAnyHighBytes = true;
            // \e[31\xedmB: B in red; \e\xb2B: ESC B, nothing shown.
            r.nonAsciiInSequence = InSequence::skipped;
            // A\ePqx\eQhB\e\\C: AC, the DCS goes on after ESC Q; an OSC, APC
            // or PM ends there (AhBC).
            r.escapeEndsDcs = false;
            // A\ePqxx\x18B\e\\C: AC, where A\eP1;2\x18B and A\e]0;x\x18B show AB:
            // only ST ends a DCS's data.
            r.cancelEndsDcsData = false;
            // A\e[3C\xcc\x81|: a space with the mark before the |.
            r.combineOntoErased = true;
            // 👩‍💻 takes two cells, one for the whole sequence.
            r.joinAfterZwj = true;
            break;
        case OuterTerminal::kitty:
            // As tmux at the edge, except that \n, and a tab, clear the wait.
            r.wrapWaitsBeyondEdge = true;
            r.reverseIndexKeepsWrap = true;
            r.tabKeepsWrap = false;
            r.saveCursorKeepsWrap = false;
            r.leavingRestoresAlways = false;
            // \e[3;9r0123456789\e[M\r\e[3P: 3456789, the line kept.
            r.lineEditsOutsideRegion = false;
            r.altScreenClearsInBackground = false;
            // Invalid UTF-8 shows nothing; UTF-8 U+009B starts a CSI.
            r.replaceInvalidUtf8 = false;
            r.decodedC1Controls = true;
            // \e[31\x80mB: B in red; \e[3\xd0\xb2mB: mB, uncoloured.
            r.nonAsciiInSequence = InSequence::cancelsCharacters;
            // ab\e\rX and ab\e(\rX: abX; I\e\x0b7J: I7J, on one line.
            r.controlEndsEscape = true;
            // ❤️ and ☀️ take two cells, 👍🏽 two, U+00AD none, U+1FAE8 two.
            r.kittyWidths = true;
            // A\e]0;x\eQhB\e\\C: AC, as with APC and PM; a DCS ends at ESC Q.
            r.escapeEndsOtherStrings = false;
            // printf 'A\eXsos\e\\B' shows AsosB.
            r.printSos = true;
            // A\e]0;x\x18B\e\\C, A\e_x\x18B\e\\C, A\eP\x18B\e\\C: AC; no
            // string ends on CAN or SUB, only a sequence does.
            r.cancelEndsStrings = false;
            r.cancelEndsDcsData = false;
            break;
        case OuterTerminal::xterm:
            // xxx…Z\e[KY: Z erased, Y in its place; \b then Y overwrites the
            // x before Z; \e7\e8 keeps the wait. A\xffB shows A�B, one U+FFFD
            // for each sequence however it is broken; \xc2\x9b nothing.
            // \e[31\xedmB and \e[3\xd0\xb2mB: mB, uncoloured.
            // abcdef\e[2LX: X at column 0. \e[3;9r0123456789\e[M: the line
            // deleted. \e[3;5H\e7\e[?1049h\e8X: X at the top left.
            // A\xf8\x88\x80\x80\x80B: one cell between A and B;
            // A\xfc\xaa\xcd<B: two between A and <.
            r.longFormsLead = true;
            break;
        case OuterTerminal::vte:
        case OuterTerminal::generic:
            break;
    }
    return r;
}

}  // namespace terminal
