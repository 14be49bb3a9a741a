// What the shadow screen does where terminals differ, one set of rules for
// each terminal numlet can find outside. Each rule was found by trying the
// terminal (tmux 3.3a, xterm 379, kitty 0.26.5).
#pragma once

#include <cstdint>

#include "platform/terminal/outer_terminal.h"

namespace terminal {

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
    // UTF-8 for U+0080..U+009F acts as the C1 control; else it is dropped.
    bool decodedC1Controls = false;
    // A character glibc knows no width for is dropped; else it is narrow.
    bool dropUnknownWidth = false;
    // A character after a zero width joiner joins the cell before it,
    // whatever its width (the joiner itself is kept only then).
    bool joinAfterZwj = false;
    // kitty's own widths: VS16 widens the emoji before it, skin tone
    // modifiers and the soft hyphen take no cell, Hangul vowels and finals
    // one, and emoji glibc does not know yet two.
    bool kittyWidths = false;
    // SOS is no string: ESC X is ignored and what follows is printed.
    bool printSos = false;
};

TerminalRules rulesFor(OuterTerminal outer);

}  // namespace terminal
