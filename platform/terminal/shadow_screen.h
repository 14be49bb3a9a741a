// The shadow screen: one pass over the program's output that keeps what the
// terminal shows (every cell, the pen, the cursor, the modes) and where the
// stream stands (between sequences and characters or inside one), so that
// the calculator can be drawn over it and everything put back after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal/cell_store.h"
#include "platform/terminal/outer_terminal.h"
#include "platform/terminal/terminal_rules.h"

namespace terminal {

// The cell's characters in UTF-8 (a blank for an erased cell).
std::string utf8Of(const Cell& cell);

struct ShadowCursor {
    int row = 0;
    int column = 0;
    bool visible = true;
    int shape = 0;              // 0 never set by the program, else DECSCUSR's 1..6
    bool waitsToWrap = false;   // the next character goes to the next line
};

struct TrackedModes {
    bool insert = false;          // IRM, CSI 4 h
    bool origin = false;          // DECOM, CSI ? 6 h
    int marginTop = 0;            // DECSTBM rows, 1-based; 0: no region set
    int marginBottom = 0;
    uint8_t charset[4] = {'B', 'B', 'B', 'B'};   // G0..G3 designations
    uint8_t shiftedIn = 0;        // the set invoked into GL: 0 (SI), 1 (SO), 2, 3
    bool cursorKeys = false;      // DECCKM, CSI ? 1 h
    bool keypad = false;          // DECKPAM, ESC =
    bool bracketedPaste = false;  // CSI ? 2004 h
    bool focusEvents = false;     // CSI ? 1004 h
    uint16_t mouse = 0;           // bits for CSI ? 9, 1000..1003, 1005, 1006, 1015 h
    bool autowrap = true;         // DECAWM, CSI ? 7 h
    uint8_t modifyOtherKeys = 0;  // xterm's level, CSI > 4 ; N m
    uint8_t kittyKeyboard = 0;    // the kitty keyboard flags the program pushed or set
};

class ShadowScreen {
public:
    ShadowScreen(int rows, int columns);
    ShadowScreen(const ShadowScreen&) = delete;
    ShadowScreen& operator=(const ShadowScreen&) = delete;

    void feed(const uint8_t* data, size_t count);
    void feed(const std::string& data) { feed(reinterpret_cast<const uint8_t*>(data.data()), data.size()); }
    // Feeds bytes until the stream stands at a boundary; returns how many
    // it took (all of them when no boundary comes).
    size_t feedToBoundary(const uint8_t* data, size_t count);
    // How many of these bytes bring the stream to a boundary, without
    // taking them (all of them when none does).
    size_t bytesToBoundary(const uint8_t* data, size_t count) const;
    // Between escape sequences, control strings and UTF-8 characters.
    bool atBoundary() const;
    // What ends an unfinished sequence or character on the outer terminal:
    // CAN, or ST inside a string that CAN does not end there.
    const char* cancelSequence() const;
    // Ends it as the outer terminal does when sent cancelSequence().
    void cancel();
    void resize(int rows, int columns);

    // The terminal outside, whose rules decide the cases where terminals
    // differ; generic until the session has found out.
    void setOuterTerminal(OuterTerminal outer);
    OuterTerminal outerTerminal() const { return outer_; }
    // Rules of one's own (the tests take libvterm's, to compare with it).
    void setRules(const TerminalRules& rules) { rules_ = rules; }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Cell cell(int row, int column) const;
    ShadowCursor cursor() const;
    Rendition pen() const { return pen_; }
    bool altScreen() const { return active_ == 1; }
    // 0 no mouse reports, 1 clicks, 2 drags, 3 all motion.
    int mouseMode() const;
    const TrackedModes& modes() const { return modes_; }
    // The cursor waits to wrap after the last character printed: the next
    // one goes to the start of the next line.
    bool lastWasCharacter() const { return cursor_.waitsToWrap && atBoundary(); }
    // The cursor waits to wrap on `row` after the character that starts at
    // `column`.
    bool lastCharacterEndedRow(int row, int* column) const;

    // 2 or 3 while SS2 or SS3 waits for the character it shifts, else 0.
    int singleShift() const { return singleShift_; }

    // The character REP repeats (0 none), and the cell it was printed at.
    char32_t lastPrinted(int* row, int* column) const {
        *row = lastRow_;
        *column = lastColumn_;
        return lastPrinted_;
    }

    // Row and column of the text, one line per row, trailing blanks cut.
    std::string text() const;

    // For the renderer: the stored cells and what their numbers stand for.
    const StoredCell& stored(int row, int column) const { return store_.at(row, column); }
    const Rendition& style(uint16_t id) const { return store_.styles.at(id); }
    void appendText(std::string& out, const StoredCell& cell) const { store_.appendText(out, cell); }
    // The OSC 8 sequence that starts the hyperlink (or ends any, for 0).
    std::string hyperlinkSequence(uint16_t link) const;
    // What gives the terminal the pen's hyperlink back after the renderer
    // changed it; empty while the program has sent none.
    std::string penLinkSequence() const { return links_.empty() ? std::string() : hyperlinkSequence(pen_.link); }

private:
    enum class State : uint8_t {
        ground, escape, escapeIntermediate, csi, csiIgnore, string, stringEscape,
    };
    enum class StringKind : uint8_t { osc, dcs, dcsData, ignored };   // dcsData: after the DCS's final byte

    struct Saved {
        int row = 0, column = 0;
        bool waitsToWrap = false;
        Rendition pen;
        uint8_t charset[4] = {'B', 'B', 'B', 'B'};
        uint8_t shiftedIn = 0;
        bool origin = false;
        bool set = false;
    };
    struct Cursor {
        int row = 0, column = 0;
        bool waitsToWrap = false;
    };

    // shadow_parser.cpp: bytes to actions.
    void step(uint8_t byte);
    size_t printAscii(const uint8_t* data, size_t count);
    size_t wholeCsi(const uint8_t* p, const uint8_t* end);
    size_t wholeCharacter(const uint8_t* p, const uint8_t* end);
    void utf8Byte(uint8_t byte);
    void utf8Error();
    void nonAsciiInSequence(uint8_t byte);
    void codepoint(char32_t ch);
    void stringByte(uint8_t byte);
    void endString();
    bool escapeEndsString(StringKind kind) const;
    bool cancelEndsString(StringKind kind) const;
    void csiByte(uint8_t byte);
    void startEscape();

    // shadow_print.cpp: characters into cells.
    void print(char32_t ch, int width);
    void advancePast(char32_t ch, int width);   // the cursor past a character just put
    size_t printWide(const uint8_t* p, const uint8_t* end);   // from wholeCharacter()
    void combine(char32_t ch);
    void widenForEmoji();
    void wrapIfWaiting();
    void putCells(int column, int width, uint32_t text);
    char32_t mapCharset(char32_t ch) const;

    // shadow_controls.cpp: controls, escapes and CSI sequences.
    void control(uint8_t byte);
    void charsetsChanged();
    void escapeFinal(uint8_t byte);
    void csiFinal(uint8_t byte);
    void setMode(uint32_t mode, bool isPrivate, bool on);
    void switchScreen(bool alt, bool clear, bool saveCursor);
    void saveCursor();
    void restoreCursor();
    void reset(bool hard);
    void lineFeed();
    void reverseIndex();
    void moveTo(int row, int column);
    void moveRelative(int rows, int columns);
    void eraseInLine(int mode);
    void eraseInDisplay(int mode);
    void eraseCharacters(int count);
    void insertCharacters(int count);
    void deleteCharacters(int count);
    void insertLines(int count, bool insert);
    void tab(int count);
    void kittyKeyboard(uint8_t final);
    int param(int index, int fallback) const;
    int top() const { return marginTop_; }
    int bottom() const { return marginBottom_; }
    bool waitingAtEdge() const { return cursor_.waitsToWrap && rules_.wrapWaitsBeyondEdge; }

    // shadow_sgr.cpp: the pen.
    // An SGR sequence met lately: its parameter bytes and the pen's style
    // before it give the style after it. Output repeats a few of them.
    struct SgrMemo {
        uint64_t low = 0, high = 0;   // the parameter bytes, zero-padded
        uint32_t generation = 0;      // the style table's when the styles were numbered; 0 (never one): empty
        uint16_t before = 0, after = 0;
        uint8_t length = 0;           // of the parameter bytes
    };
    static constexpr int sgrMemoSize = 128;
    static_assert((sgrMemoSize & (sgrMemoSize - 1)) == 0, "the memo's slot is the hash's top bits");

    // The SGR sequence at p (after ESC [) taken whole if it is one met
    // lately; else 0, and `slot` -1 or where to remember it, `probe` filled.
    size_t rememberedSgr(const uint8_t* p, const uint8_t* end, SgrMemo& probe, int& slot);
    void rememberSgr(SgrMemo& probe, int slot);
    void selectGraphicRendition();
    void hyperlink();
    uint16_t penStyle() { return penStyle_ != noStyle ? penStyle_ : internPen(); }
    uint16_t eraseStyle() { return eraseStyle_ != noStyle ? eraseStyle_ : internErase(); }
    // A cell as erasing leaves it in the pen's background.
    StoredCell erasedCell() { return StoredCell{0, eraseStyle(), 1, 0}; }
    uint16_t internPen();
    uint16_t internErase();
    uint16_t internStyle(const Rendition& r);   // interned, collecting when the table is full
    void penChanged() { penStyle_ = eraseStyle_ = noStyle; }

    static constexpr uint16_t noStyle = 0xFFFF;
    static constexpr int maxParams = 32;

    CellStore store_;
    int rows_, columns_;
    int active_ = 0;
    Cursor cursor_;
    Saved saved_[2];
    Rendition pen_;
    uint16_t penStyle_ = 0, eraseStyle_ = 0;
    SgrMemo sgrMemo_[sgrMemoSize];
    int marginTop_ = 0, marginBottom_ = 0;   // 0-based, inclusive
    std::vector<uint8_t> tabStops_;
    TrackedModes modes_;
    bool cursorVisible_ = true;
    int cursorShape_ = 0;
    uint8_t kittyStack_[2][8] = {};
    uint8_t kittyDepth_[2] = {};
    uint8_t singleShift_ = 0;     // 2 or 3 after SS2 / SS3, for one character
    bool asciiDirect_ = true;     // GL is ASCII: printable bytes stand for themselves
    bool joinNext_ = false;       // a zero width joiner waits for the character it joins
    char32_t lastPrinted_ = 0;    // for REP
    uint8_t lastWidth_ = 1;       // ... and the width it was printed with
    int lastColumn_ = -1, lastRow_ = -1;   // where the last character printed starts

    State state_ = State::ground;
    StringKind stringKind_ = StringKind::ignored;
    uint8_t utf8Left_ = 0, utf8Length_ = 0;
    bool utf8Broken_ = false;         // a byte that is no continuation was taken into it
    bool charInSequence_ = false;     // the UTF-8 being read stands inside an escape or CSI sequence
    char32_t utf8Value_ = 0;
    uint8_t prefix_ = 0, intermediate_ = 0;
    int params_ = 0;
    uint32_t param_[maxParams] = {};
    bool subParam_[maxParams] = {};   // joined to the one before by ':'
    std::string string_;              // the OSC being read
    std::vector<std::string> links_;  // hyperlink n is links_[n - 1]: its parameters ; its URI
    std::unordered_map<std::string, uint16_t> linkNumbers_;

    OuterTerminal outer_ = OuterTerminal::generic;
    TerminalRules rules_;
};

}  // namespace terminal
