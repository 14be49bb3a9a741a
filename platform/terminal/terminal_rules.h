// What the shadow screen does where terminals differ, one set of rules for
// each terminal numlet can find outside. Each rule was found by trying the
// terminal (tmux 3.3a, xterm 379, kitty 0.26.5).
#pragma once

#include <cstdint>

#include "platform/terminal/outer_terminal.h"

namespace terminal {

// What a byte of 80h or more does inside an escape or CSI sequence.
enum class InSequence : uint8_t {
    cancelsAny,          // the character it starts, valid or not, ends the sequence and shows nothing
    cancelsCharacters,   // so does a valid character; bytes that are no UTF-8 are skipped
    skipped,             // every such byte is skipped, and the sequence goes on
};

struct TerminalRules {
    // A cursor that waits to wrap stands beyond the right edge: erasing or
    // inserting from it touches nothing on its row and keeps the wait, and
    // moving left counts from beyond the edge. Otherwise it stands on the
    // last column, and those clear the wait.
    bool wrapWaitsBeyondEdge = false;
    // Line feed, index and form feed keep the wait to wrap.
    bool lineFeedKeepsWrap = false;
    // Reverse index keeps the wait to wrap.
    bool reverseIndexKeepsWrap = false;
    // A tab keeps the wait to wrap (and moves nowhere).
    bool tabKeepsWrap = true;
    // DECSC saves the wait to wrap and DECRC gives it back.
    bool saveCursorKeepsWrap = true;
    // Inserting or deleting lines puts the cursor at the start of its line.
    bool lineEditsReturn = true;
    // ... and so they do with the cursor above or below the scrolling
    // region, on the lines from the cursor to the bottom of the screen;
    // otherwise they do nothing there.
    bool lineEditsOutsideRegion = true;
    // Each screen has its own cursor saved by DECSC; otherwise one serves both.
    bool savedCursorPerScreen = true;
    // The alternate screen, when 1047 or 1049 clears it, takes the pen's
    // background colour; otherwise the default one.
    bool altScreenClearsInBackground = true;
    // Leaving the alternate screen with 1049 restores the saved cursor even
    // when the alternate screen was not on.
    bool leavingRestoresAlways = true;
    // Bytes that are no UTF-8 (a lone continuation, a sequence cut short,
    // an overlong form, a surrogate) show as U+FFFD; else they show nothing.
    bool replaceInvalidUtf8 = true;
    // A UTF-8 sequence takes as many bytes of 80h or more as its lead asks
    // for, continuation bytes or not, and is dropped whole when one is not;
    // otherwise such a byte cuts it short and starts what comes next.
    bool utf8TakesAnyHighBytes = false;
    // F8h-FBh and FCh-FDh lead the five- and six-byte forms UTF-8 once had:
    // the whole form, or what of it came before a byte that broke it, is
    // one invalid character. Otherwise each such byte is one on its own.
    bool longFormsLead = false;
    InSequence nonAsciiInSequence = InSequence::cancelsAny;
    // A C0 control after ESC (and any intermediates) ends the escape and
    // does nothing itself; otherwise it acts and the escape goes on.
    bool controlEndsEscape = false;
    // UTF-8 for U+0080..U+009F acts as the C1 control; else it is dropped.
    bool decodedC1Controls = false;
    // A character glibc knows no width for is dropped; else it is narrow.
    bool dropUnknownWidth = false;
    // A combining mark after an erased cell makes it a blank that carries
    // the mark; otherwise the mark is dropped.
    bool combineOntoErased = false;
    // A character after a zero width joiner joins the cell before it,
    // whatever its width (the joiner itself is kept only then).
    bool joinAfterZwj = false;
    // kitty's own widths: VS16 widens the emoji before it, skin tone
    // modifiers and the soft hyphen take no cell, Hangul vowels and finals
    // one, and emoji glibc does not know yet two.
    bool kittyWidths = false;
    // ESC not followed by \ ends a DCS string (and starts a sequence);
    // otherwise the DCS takes it as its own and goes on.
    bool escapeEndsDcs = true;
    // The same for OSC, APC and PM strings.
    bool escapeEndsOtherStrings = true;
    // SOS is no string: ESC X is ignored and what follows is printed.
    bool printSos = false;
    // CAN and SUB end an OSC, APC, PM or SOS string, and a DCS before its
    // data; otherwise the string takes them as its own.
    bool cancelEndsStrings = true;
    // ... and a DCS once its data has begun (after its final byte).
    bool cancelEndsDcsData = true;
};

TerminalRules rulesFor(OuterTerminal outer);

}  // namespace terminal
