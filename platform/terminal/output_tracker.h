// Follows the child's output byte by byte for what the shadow screen does
// not tell: whether the stream stands between sequences and characters,
// the character sets, and the modes that change how later output lands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace terminal {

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
};

class OutputTracker {
public:
    void feed(const uint8_t* data, size_t count);
    // Feeds bytes until the stream stands at a boundary; returns how many
    // it took (all of them when no boundary comes).
    size_t feedToBoundary(const uint8_t* data, size_t count);

    // Between escape sequences, control strings and UTF-8 characters.
    bool atBoundary() const { return state_ == State::ground && utf8Left_ == 0; }

    const TrackedModes& modes() const { return modes_; }

    // The last thing in the stream was a printed character: no control and
    // no sequence came after it (so a cursor left at the right edge by it
    // still waits to wrap).
    bool lastWasCharacter() const { return lastWasCharacter_ && atBoundary(); }

private:
    enum class State : uint8_t { ground, escape, escapeIntermediate, csi, string, stringEscape };
    void step(uint8_t byte);
    void escapeFinal(uint8_t byte);
    void csiFinal(uint8_t byte);
    void setPrivateMode(uint32_t mode, bool on);
    void softReset();

    State state_ = State::ground;
    uint8_t utf8Left_ = 0;
    bool lastWasCharacter_ = false;
    uint8_t intermediate_ = 0;
    uint8_t prefix_ = 0;
    uint8_t params_ = 0;          // parameter count so far
    uint32_t param_[16] = {};
    TrackedModes modes_;
};

}  // namespace terminal
