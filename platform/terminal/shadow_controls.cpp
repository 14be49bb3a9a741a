// Controls, escape sequences and CSI sequences on the shadow screen: the
// cursor, erasing, scrolling, modes, screens and resets.
#include "platform/terminal/shadow_screen.h"

#include <algorithm>

namespace terminal {
namespace {

// Applies control bytes, escape sequences and CSI sequences to a model of the terminal's screen,
// so that cells, cursor, pen and modes follow what the program sent. Three entry points take
// finished input: control for single bytes, escapeFinal and csiFinal for sequences; they call
// small operations that edit rows in store_ and move cursor_. The pending wrap at the right edge
// is state shared by nearly all of them, and several keep or drop it by a flag in rules_, because
// terminals differ there. Whatever changes character sets, insert mode or a single shift must be
// followed by charsetsChanged, or asciiDirect_ goes stale.
uint16_t mouseBit(uint32_t mode) {
    // The bits follow the order of the mouseModes table in session.cpp, where bit i stands for
    // entry i: a mode added or moved here must be added or moved there too, or modesOfChild
    // switches on the wrong one.
    switch (mode) {
        case 9: return 1;
        case 1000: return 2;
        case 1001: return 4;
        case 1002: return 8;
        case 1003: return 16;
        case 1005: return 32;
        case 1006: return 64;
        case 1015: return 128;
        default: return 0;
    }
}

}  // namespace

// A missing parameter and an explicit 0 both give the fallback, so CSI A and CSI 0 A each move up
// one row. Values are capped at 65535, which keeps the sums of row or column and count within int.
int ShadowScreen::param(int index, int fallback) const {
    if (index >= params_ || param_[index] == 0) return fallback;
    return int(std::min<uint32_t>(param_[index], 65535));
}

void ShadowScreen::control(uint8_t byte) {
    switch (byte) {
        case 0x08:   // BS
            // While the wrap waits, the cursor counts as standing past the last column, so one
            // step back lands on that column and not on the one before it.
            if (waitingAtEdge()) cursor_.column = columns_ - 1;
            else if (cursor_.column > 0) --cursor_.column;
            cursor_.waitsToWrap = false;
            break;
        case 0x09:   // HT
            if (cursor_.waitsToWrap && rules_.tabKeepsWrap) break;
            cursor_.waitsToWrap = false;
            tab(1);
            break;
        case 0x0A: case 0x0B: case 0x0C:   // LF, VT, FF
            lineFeed();
            break;
        case 0x0D:   // CR
            cursor_.column = 0;
            cursor_.waitsToWrap = false;
            break;
        case 0x0E: case 0x0F:   // SO, SI
            // SO makes G1 the set in use and SI makes it G0; the call to charsetsChanged below
            // takes that up for the next character.
            modes_.shiftedIn = byte == 0x0E ? 1 : 0;
            break;
        default: break;   // BEL and the rest change nothing on the screen
    }
    charsetsChanged();
}

// Works out whether plain ASCII can be stored as it comes. That fails when the set in use is '0'
// or 'A', when insert mode must shift the line first, or when a single shift waits to be used up.
void ShadowScreen::charsetsChanged() {
    const uint8_t set = modes_.charset[modes_.shiftedIn];
    asciiDirect_ = set != '0' && set != 'A' && !modes_.insert && singleShift_ == 0;
}

// Scrolls only when the cursor is exactly on the bottom margin. Below the region it moves down as
// far as the last row and then stays, without scrolling. The column is left alone; NEL sets it
// separately.
void ShadowScreen::lineFeed() {
    if (!rules_.lineFeedKeepsWrap) cursor_.waitsToWrap = false;
    if (cursor_.row == bottom()) store_.scrollRows(top(), bottom(), 1, erasedCell());
    else if (cursor_.row < rows_ - 1) ++cursor_.row;
}

// The mirror of lineFeed: on the top margin the region scrolls down by one, and above the region
// the cursor climbs to row 0 and stops.
void ShadowScreen::reverseIndex() {
    if (!rules_.reverseIndexKeepsWrap) cursor_.waitsToWrap = false;
    if (cursor_.row == top()) store_.scrollRows(top(), bottom(), -1, erasedCell());
    else if (cursor_.row > 0) --cursor_.row;
}

// The last column ends the search where no stop is left. On 80 columns with stops every 8, a
// cursor in column 8 goes to 16, and one in column 75 goes to 79. The wait to wrap is left to the
// callers to clear.
void ShadowScreen::tab(int count) {
    int column = cursor_.column;
    for (int i = 0; i < count && column < columns_ - 1; ++i) {
        // One step before looking, so that a cursor already on a stop leaves it.
        ++column;
        while (column < columns_ - 1 && !tabStops_[column]) ++column;
    }
    cursor_.column = column;
}

// Takes places counted from 0. In origin mode the row counts from the top margin and cannot leave
// the region: with margins on rows 4 to 9, row 2 becomes 6 and row 20 becomes 9. Columns always
// count from the screen's edge.
void ShadowScreen::moveTo(int row, int column) {
    if (modes_.origin) {
        row = std::clamp(row + top(), top(), bottom());
    }
    cursor_.row = std::clamp(row, 0, rows_ - 1);
    cursor_.column = std::clamp(column, 0, columns_ - 1);
    cursor_.waitsToWrap = false;
}

void ShadowScreen::moveRelative(int rows, int columns) {
    // For example, with margins at rows 4 and 9, five up from row 6 stops at 4, while five up from
    // row 2, above the region, stops at 0.
    int row = cursor_.row + rows;
    // Up and down stop at the margins when they start inside them.
    if (rows < 0 && cursor_.row >= top()) row = std::max(row, top());
    if (rows > 0 && cursor_.row <= bottom()) row = std::min(row, bottom());
    int column = cursor_.column + columns;
    // Counted from past the edge, as for BS: on 80 columns, one left from a waiting cursor gives
    // 80 - 1 = 79, the last column.
    if (columns < 0 && waitingAtEdge()) column = columns_ + columns;
    cursor_.row = std::clamp(row, 0, rows_ - 1);
    cursor_.column = std::clamp(column, 0, columns_ - 1);
    cursor_.waitsToWrap = false;
}

// Mode 0 erases from the cursor to the end, 1 from the start through the cursor, 2 the whole line.
// Erased cells take the style from eraseStyle(), and a wait to wrap survives modes 1 and 2.
void ShadowScreen::eraseInLine(int mode) {
    StoredCell* line = store_.row(cursor_.row);
    const StoredCell blank{0, eraseStyle(), 1, 0};
    const bool keepWait = waitingAtEdge();
    if (keepWait && mode == 0) return;   // from beyond the edge: nothing
    int from = mode == 0 ? cursor_.column : 0;
    int to = mode == 1 ? cursor_.column + 1 : columns_;
    // Half a wide character erased erases all of it.
    if (from > 0 && line[from].width == 0) --from;
    // Width 0 marks the right half of a wide character. With one in columns 4 and 5, mode 1 at
    // column 4 ends at 5, finds the right half there and goes on to 6; mode 0 at column 5 starts
    // at 4 instead.
    if (to < columns_ && line[to].width == 0) ++to;
    fillCells(line + from, to - from, blank);
    cursor_.waitsToWrap = keepWait;
}

// The cursor's row goes through eraseInLine, which takes care of split wide characters; the other
// rows are filled whole. With a wrap waiting, mode 0 leaves the cursor's row as it is but still
// clears the rows below.
void ShadowScreen::eraseInDisplay(int mode) {
    const StoredCell blank{0, eraseStyle(), 1, 0};
    const bool keepWait = waitingAtEdge();
    if (mode == 0) {
        eraseInLine(0);
        for (int r = cursor_.row + 1; r < rows_; ++r) fillCells(store_.row(r), columns_, blank);
    } else if (mode == 1) {
        eraseInLine(1);
        for (int r = 0; r < cursor_.row; ++r) fillCells(store_.row(r), columns_, blank);
    } else if (mode == 2) {
        for (int r = 0; r < rows_; ++r) fillCells(store_.row(r), columns_, blank);
    }
    // Mode 3, which is about the scrollback, changes no cell here and so leaves the wait
    // untouched.
    if (mode <= 2) cursor_.waitsToWrap = keepWait;
}

// Blanks cells in place, with nothing moving in from the right. A count past the edge is cut, and
// a wide character cut at either end is erased whole.
void ShadowScreen::eraseCharacters(int count) {
    if (waitingAtEdge()) return;
    StoredCell* line = store_.row(cursor_.row);
    int from = cursor_.column;
    int to = std::min(columns_, from + count);
    if (from > 0 && line[from].width == 0) --from;
    if (to < columns_ && line[to].width == 0) ++to;
    fillCells(line + from, to - from, erasedCell());
    cursor_.waitsToWrap = false;
}

// Shifts the rest of the line right and drops what passes the edge. On 80 columns, 3 at column 10
// moves columns 10 to 76 to 13 to 79 and blanks 10 to 12. A wide character can be split in three
// places, each mended by blanking the half that remains.
void ShadowScreen::insertCharacters(int count) {
    if (waitingAtEdge()) return;
    StoredCell* line = store_.row(cursor_.row);
    const int column = cursor_.column;
    count = std::min(count, columns_ - column);
    // The cursor is on a right half that is about to move away: its left half stays behind and
    // must be blanked first.
    if (line[column].width == 0 && column > 0) line[column - 1] = blankLike(line[column - 1]);
    // Copied from the end backwards, since source and destination overlap and a forward copy would
    // read cells already overwritten.
    std::copy_backward(line + column, line + columns_ - count, line + columns_);
    std::fill(line + column, line + column + count, erasedCell());
    // A left half now in the last column has lost its right half over the edge.
    if (line[columns_ - 1].width == 2) line[columns_ - 1] = blankLike(line[columns_ - 1]);
    // The first shifted cell is a right half whose left half stayed before the cursor.
    if (column + count < columns_ && line[column + count].width == 0)
        line[column + count] = blankLike(line[column + count]);
    cursor_.waitsToWrap = false;
}

// Pulls the rest of the line left over the deleted cells and fills the end with erased ones. Both
// wide-character repairs come before the copy, while the halves are still at their old places.
void ShadowScreen::deleteCharacters(int count) {
    if (waitingAtEdge()) return;
    StoredCell* line = store_.row(cursor_.row);
    const int column = cursor_.column;
    count = std::min(count, columns_ - column);
    if (line[column].width == 0 && column > 0) line[column - 1] = blankLike(line[column - 1]);
    // The first cell to survive is a right half whose left half is being deleted.
    if (column + count < columns_ && line[column + count].width == 0)
        line[column + count] = blankLike(line[column + count]);
    std::copy(line + column + count, line + columns_, line + column);
    std::fill(line + columns_ - count, line + columns_, erasedCell());
    cursor_.waitsToWrap = false;
}

// IL and DL are one scroll of the rows from the cursor down to the bottom margin: a negative count
// pushes them down and opens blank rows, a positive one pulls them up. Outside the margins nothing
// happens unless the rules allow it, and then the scroll runs to the last row.
void ShadowScreen::insertLines(int count, bool insert) {
    const bool inside = cursor_.row >= top() && cursor_.row <= bottom();
    if (!inside && !rules_.lineEditsOutsideRegion) return;
    const int last = inside ? bottom() : rows_ - 1;
    store_.scrollRows(cursor_.row, last, insert ? -count : count, erasedCell());
    if (rules_.lineEditsReturn) cursor_.column = 0;
    cursor_.waitsToWrap = false;
}

// Keeps the pen, the four character sets, the shift and origin mode along with the place. Autowrap
// and insert mode are not part of it. The slot belongs to the active screen or is shared by both,
// as the rules say.
void ShadowScreen::saveCursor() {
    Saved& s = saved_[rules_.savedCursorPerScreen ? active_ : 0];
    s.row = cursor_.row;
    s.column = cursor_.column;
    s.waitsToWrap = cursor_.waitsToWrap && rules_.saveCursorKeepsWrap;
    s.pen = pen_;
    std::copy_n(modes_.charset, 4, s.charset);
    s.shiftedIn = modes_.shiftedIn;
    s.origin = modes_.origin;
    s.set = true;
}

// A slot never saved to gives the default values. It does not refresh asciiDirect_, so callers run
// charsetsChanged afterwards; for mode 1049 csiFinal does it once its modes are set.
void ShadowScreen::restoreCursor() {
    const Saved& slot = saved_[rules_.savedCursorPerScreen ? active_ : 0];
    const Saved s = slot.set ? slot : Saved{};
    // The saved place may lie outside the present size, so it is brought back within it.
    cursor_.row = std::min(s.row, rows_ - 1);
    cursor_.column = std::min(s.column, columns_ - 1);
    cursor_.waitsToWrap = s.waitsToWrap;
    pen_ = s.pen;
    penChanged();
    std::copy_n(s.charset, 4, modes_.charset);
    modes_.shiftedIn = s.shiftedIn;
    modes_.origin = s.origin;
}

// Order matters for 1049: the cursor is saved before the switch, into the slot of the screen being
// left, and restored after the switch back, from that same slot. Modes 47 and 1047 save and
// restore nothing, so the cursor stays where it is.
void ShadowScreen::switchScreen(bool alt, bool clear, bool saveAndRestore) {
    const int wanted = alt ? 1 : 0;
    const bool wasAlt = active_ == 1;
    if (saveAndRestore && alt) saveCursor();
    if (alt && clear) {
        store_.clearBuffer(1, rules_.altScreenClearsInBackground ? eraseStyle() : 0);
    }
    if (wanted != active_) {
        active_ = wanted;
        store_.select(wanted);
        // Each screen has its own stack of keyboard flags, so the flags in force change with the
        // screen; an empty stack means 0.
        modes_.kittyKeyboard = kittyDepth_[active_] > 0 ? kittyStack_[active_][kittyDepth_[active_] - 1] : 0;
    }
    // Leaving the alternate screen while already on the normal one restores the cursor only on
    // terminals whose rules say so.
    if (saveAndRestore && !alt && (wasAlt || rules_.leavingRestoresAlways)) restoreCursor();
}

// A hard reset (RIS) also clears both the cells and the remembered last character, so REP has
// nothing to repeat. A soft one (DECSTR) leaves cells, cursor place, tab stops and autowrap as
// they are. Margins, pen, cursor visibility and a waiting single shift are reset by both.
void ShadowScreen::reset(bool hard) {
    if (hard) {
        store_.allocate(rows_, columns_);
        active_ = 0;
        store_.select(0);
        for (Saved& s : saved_) s = Saved{};
        modes_ = TrackedModes{};
        cursor_ = Cursor{};
        cursorShape_ = 0;
        tabStops_.assign(size_t(columns_), 0);
        for (int c = 8; c < columns_; c += 8) tabStops_[c] = 1;
        for (int b = 0; b < 2; ++b) kittyDepth_[b] = kittyStack_[b][0] = 0;
        joinNext_ = false;
        lastPrinted_ = 0;
        lastRow_ = lastColumn_ = -1;
    } else {
        // DECSTR: these go back to their power-on values; the rest stay.
        modes_.insert = false;
        modes_.origin = false;
        for (uint8_t& set : modes_.charset) set = 'B';
        modes_.shiftedIn = 0;
        modes_.cursorKeys = false;
        modes_.keypad = false;
        saved_[active_] = Saved{};
    }
    // Margins are kept twice: modes_ counts from 1, with 0 for none set, as the handover code
    // reads it, and marginTop_ and marginBottom_ are rows counted from 0.
    modes_.marginTop = modes_.marginBottom = 0;
    marginTop_ = 0;
    marginBottom_ = rows_ - 1;
    cursorVisible_ = true;
    pen_ = Rendition{};
    penChanged();
    singleShift_ = 0;
    asciiDirect_ = true;
}

// Ends an escape sequence. The state returns to ground first, and the cases that open a CSI
// sequence or a string then set their own. With an intermediate byte the final byte names a
// character set, as in ESC ( 0, and must not be read as a command.
void ShadowScreen::escapeFinal(uint8_t byte) {
    state_ = State::ground;
    if (intermediate_ != 0) {
        switch (intermediate_) {
            case '(': modes_.charset[0] = byte; break;
            case ')': case '-': modes_.charset[1] = byte; break;
            case '*': case '.': modes_.charset[2] = byte; break;
            case '+': case '/': modes_.charset[3] = byte; break;
            case '#':
                if (byte == '8') {   // DECALN: the screen full of E
                    const StoredCell e{'E', 0, 1, 0};
                    for (int r = 0; r < rows_; ++r) fillCells(store_.row(r), columns_, e);
                    marginTop_ = 0;
                    marginBottom_ = rows_ - 1;
                    modes_.marginTop = modes_.marginBottom = 0;
                    // After the margins are gone, so that in origin mode too this is the screen's
                    // own corner.
                    moveTo(0, 0);
                }
                break;
            default: break;
        }
        charsetsChanged();   // the character sets may have changed
        return;
    }
    switch (byte) {
        case '[':
            state_ = State::csi;
            prefix_ = intermediate_ = 0;
            params_ = 0;
            param_[0] = 0;
            subParam_[0] = false;
            return;
        case ']': state_ = State::string; stringKind_ = StringKind::osc; string_.clear(); return;
        case 'P': state_ = State::string; stringKind_ = StringKind::dcs; return;
        case '^': case '_': state_ = State::string; stringKind_ = StringKind::ignored; return;   // PM, APC
        case 'X':   // SOS
            // Where the rules say SOS text is printed, the state stays ground and the text that
            // follows lands on the screen.
            if (!rules_.printSos) {
                state_ = State::string;
                stringKind_ = StringKind::ignored;
            }
            return;
        case '7': saveCursor(); return;
        case '8': restoreCursor(); charsetsChanged(); return;
        case 'D': lineFeed(); return;   // IND
        case 'E': lineFeed(); cursor_.column = 0; cursor_.waitsToWrap = false; return;   // NEL
        case 'H': if (cursor_.column < columns_) tabStops_[cursor_.column] = 1; return;   // HTS
        case 'M': reverseIndex(); return;   // RI
        // Holds for one character only, unlike LS2 and LS3 below, which stay in force until
        // another shift.
        case 'N': singleShift_ = 2; charsetsChanged(); return;   // SS2
        case 'O': singleShift_ = 3; charsetsChanged(); return;   // SS3
        case 'c': reset(true); return;   // RIS
        case '=': modes_.keypad = true; return;
        case '>': modes_.keypad = false; return;
        case 'n': modes_.shiftedIn = 2; charsetsChanged(); return;   // LS2
        case 'o': modes_.shiftedIn = 3; charsetsChanged(); return;   // LS3
        default: return;
    }
}

// Intermediates and prefixes are sorted out before the main switch, because the same final byte
// means other things with them: CSI u restores the cursor but CSI > 1 u pushes keyboard flags, and
// CSI > 4 ; 2 m must not reach the pen.
void ShadowScreen::csiFinal(uint8_t byte) {
    if (intermediate_ != 0) {
        if (byte == 'q' && intermediate_ == ' ') cursorShape_ = param(0, 0);   // DECSCUSR
        if (byte == 'p' && intermediate_ == '!') reset(false);              // DECSTR
        return;
    }
    if (prefix_ == '>' || prefix_ == '<' || prefix_ == '=') {
        if (byte == 'u') kittyKeyboard(prefix_);
        if (byte == 'm' && prefix_ == '>' && param(0, 0) == 4) modes_.modifyOtherKeys = uint8_t(std::min(param(1, 0), 255));
        if (byte == 'n' && prefix_ == '>' && param(0, 0) == 4) modes_.modifyOtherKeys = 0;
        return;
    }
    const bool isPrivate = prefix_ == '?';
    if (byte == 'h' || byte == 'l') {
        // One sequence can set several modes, taken in order. With no parameter, mode 0 is passed,
        // which changes nothing.
        for (int i = 0; i < std::max(params_, 1); ++i) setMode(i < params_ ? param_[i] : 0, isPrivate, byte == 'h');
        charsetsChanged();
        return;
    }
    // CSI ? J and CSI ? K, the selective erases, are treated as the plain ones.
    if (isPrivate && byte != 'J' && byte != 'K') return;
    // At least 1, so the moves and edits below never get a zero or negative count from the
    // program.
    const int n = param(0, 1);
    switch (byte) {
        case '@': insertCharacters(n); return;                      // ICH
        case 'A': moveRelative(-n, 0); return;                      // CUU
        case 'B': case 'e': moveRelative(n, 0); return;            // CUD, VPR
        case 'C': case 'a': moveRelative(0, n); return;            // CUF, HPR
        case 'D': moveRelative(0, -n); return;                      // CUB
        case 'E': moveRelative(n, 0); cursor_.column = 0; return;   // CNL
        case 'F': moveRelative(-n, 0); cursor_.column = 0; return;  // CPL
        case 'G': case '`':                                         // CHA, HPA
            cursor_.column = std::min(n, columns_) - 1;
            cursor_.waitsToWrap = false;
            return;
        case 'H': case 'f': moveTo(param(0, 1) - 1, param(1, 1) - 1); return;   // CUP, HVP
        case 'I': cursor_.waitsToWrap = false; tab(n); return;      // CHT
        case 'J': eraseInDisplay(param(0, 0)); return;              // ED
        case 'K': eraseInLine(param(0, 0)); return;                 // EL
        case 'L': insertLines(n, true); return;                     // IL
        case 'M': insertLines(n, false); return;                    // DL
        case 'P': deleteCharacters(n); return;                      // DCH
        case 'S': store_.scrollRows(top(), bottom(), n, erasedCell()); return;   // SU
        case 'T':                                                   // SD
            // With more parameters the same final byte is xterm's mouse highlight tracking, which
            // scrolls nothing.
            if (params_ <= 1) store_.scrollRows(top(), bottom(), -n, erasedCell());
            return;
        case 'X': eraseCharacters(n); return;                       // ECH
        case 'Z':                                                   // CBT
            cursor_.waitsToWrap = false;
            for (int i = 0; i < n && cursor_.column > 0; ++i) {
                --cursor_.column;
                while (cursor_.column > 0 && !tabStops_[cursor_.column]) --cursor_.column;
            }
            return;
        case 'b':                                                   // REP
            // The character as wide as it was printed, whatever has
            // become of its cell since.
            if (lastPrinted_ != 0)
                for (int i = 0; i < std::min(n, rows_ * columns_); ++i) print(lastPrinted_, lastWidth_);
            return;
        case 'd': moveTo(n - 1, cursor_.column); return;   // VPA
        case 'g':                                                   // TBC
            if (param(0, 0) == 0) tabStops_[cursor_.column] = 0;
            else if (param(0, 0) == 3) std::fill(tabStops_.begin(), tabStops_.end(), 0);
            return;
        case 'm': selectGraphicRendition(); return;
        case 'r': {                                                 // DECSTBM
            const int t = param(0, 1) - 1, b = std::min(param(1, rows_), rows_) - 1;
            // A region needs at least two rows; otherwise margins and cursor both stay. On 24
            // rows, CSI 5;10 r gives rows 4 to 9, while CSI 30 r gives 29 and 23 and is ignored.
            if (t >= b) return;
            marginTop_ = t;
            marginBottom_ = b;
            // Only a bare CSI r counts as no margins in modes_. CSI 1;24 r on 24 rows covers the
            // same rows but is recorded as 1 and 24.
            const bool whole = t == 0 && b == rows_ - 1 && params_ == 0;
            modes_.marginTop = whole ? 0 : t + 1;
            modes_.marginBottom = whole ? 0 : b + 1;
            moveTo(0, 0);
            return;
        }
        case 's': saveCursor(); return;                             // SCOSC
        case 'u': restoreCursor(); charsetsChanged(); return;              // SCORC
        default: return;
    }
}

void ShadowScreen::setMode(uint32_t mode, bool isPrivate, bool on) {
    if (!isPrivate) {
        if (mode == 4) modes_.insert = on;
        return;
    }
    switch (mode) {
        case 1: modes_.cursorKeys = on; return;
        // Homes the cursor when switched off as well as on. The mode is set first, so that home is
        // the top margin in the one case and row 0 in the other.
        case 6: modes_.origin = on; moveTo(0, 0); return;
        case 7: modes_.autowrap = on; return;
        case 25: cursorVisible_ = on; return;
        case 47: switchScreen(on, false, false); return;
        case 1047: switchScreen(on, true, false); return;
        case 1049: switchScreen(on, true, true); return;
        case 1004: modes_.focusEvents = on; return;
        case 2004: modes_.bracketedPaste = on; return;
        default: break;
    }
    if (const uint16_t bit = mouseBit(mode)) {
        // Mouse modes add up: 1002 and 1006 together give 8 + 64 = 72, and switching 1002 off
        // leaves 64.
        if (on) modes_.mouse |= bit;
        else modes_.mouse &= uint16_t(~bit);
    }
}

void ShadowScreen::kittyKeyboard(uint8_t prefix) {
    // Each screen has its own stack of flags; CSI > f u pushes, CSI < n u
    // pops, CSI = f ; m u sets (1 all, 2 these bits on, 3 these bits off).
    uint8_t* stack = kittyStack_[active_];
    uint8_t& depth = kittyDepth_[active_];
    const uint8_t flags = uint8_t(std::min(param(0, 0), 255));
    if (prefix == '>') {
        // The stack holds eight entries. A push onto a full one drops the oldest and puts the new
        // flags in the last place.
        if (depth == 8) std::copy(stack + 1, stack + 8, stack);
        else ++depth;
        stack[depth - 1] = flags;
    } else if (prefix == '<') {
        // Popping more than there are empties the stack; no count means one.
        depth = uint8_t(std::max(0, int(depth) - param(0, 1)));
    } else if (depth > 0) {
        uint8_t& top = stack[depth - 1];
        const int how = param(1, 1);
        // With 5 on top, flags 2 in way 2 give 7; flags 1 in way 3 then give 6. An unknown way
        // leaves the entry alone.
        top = how == 1 ? flags : how == 2 ? uint8_t(top | flags) : how == 3 ? uint8_t(top & ~flags) : top;
    }
    modes_.kittyKeyboard = depth > 0 ? stack[depth - 1] : 0;
}

// The widest tracking that is on wins: 3 for 1003, 2 for 1002, 1 for 1000 or 9. Mode 1001 and the
// coordinate formats do not count, so 1000 with 1006 (2 + 64) gives 1 and 1006 alone gives 0.
int ShadowScreen::mouseMode() const {
    if (modes_.mouse & 16) return 3;
    if (modes_.mouse & 8) return 2;
    return (modes_.mouse & 3) ? 1 : 0;
}

}  // namespace terminal
