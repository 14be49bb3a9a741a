// A small VT parser over the child's output: boundaries, character sets
// and modes.
#include "platform/terminal/output_tracker.h"

namespace terminal {
namespace {

// Follows a program's output byte by byte, drawing nothing, to know where sequences and characters
// end and which modes are on. Both feed calls drive step, a state machine whose position lasts
// between calls, so a sequence may be split across reads. Completed sequences go to escapeFinal or
// csiFinal, which record their effect in modes_. Bytes must arrive in stream order and once each,
// or the state no longer matches the terminal's.
constexpr uint8_t esc = 0x1B;
constexpr int maxParams = 16;

// One bit for each mode, since programs combine them: 1000 with 1006 gives 2 + 64 = 66. The result
// 0 means it is no mouse mode.
uint16_t mouseBit(uint32_t mode) {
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

void OutputTracker::feed(const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = data[i];
        // Plain ASCII text in the ground state changes nothing here.
        if (state_ == State::ground && utf8Left_ == 0 && byte >= 0x20 && byte < 0x7F) {
            lastWasCharacter_ = true;
            continue;
        }
        step(byte);
    }
}

// Tests before each byte, so it takes nothing when already at a boundary, and returns count when
// the data ends first.
size_t OutputTracker::feedToBoundary(const uint8_t* data, size_t count) {
    size_t i = 0;
    while (i < count && !atBoundary()) step(data[i++]);
    return i;
}

void OutputTracker::step(uint8_t byte) {
    if (utf8Left_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            // The character counts once its last byte is in: E2h sets two to go, and 82h, ACh
            // complete the euro sign.
            if (--utf8Left_ == 0) lastWasCharacter_ = true;
            return;
        }
        utf8Left_ = 0;   // cut short; the byte stands on its own
    }
    if (state_ == State::ground && byte >= 0x20 && byte < 0x7F) {
        lastWasCharacter_ = true;
        return;
    }
    // DEL leaves the flag as it was; other bytes that get this far, UTF-8 lead bytes among them,
    // clear it.
    if (byte != 0x7F) lastWasCharacter_ = false;
    if (byte == 0x18 || byte == 0x1A) {   // CAN, SUB: abandon any sequence
        state_ = State::ground;
        return;
    }
    switch (state_) {
        case State::ground:
            if (byte == esc) {
                state_ = State::escape;
                intermediate_ = 0;
            } else if (byte == 0x0E) {
                modes_.shiftedIn = 1;
            } else if (byte == 0x0F) {
                modes_.shiftedIn = 0;
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                // C0h, C1h and F5h upwards never begin valid UTF-8, so they start no count.
                utf8Left_ = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                utf8Left_ = 2;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                utf8Left_ = 3;
            }
            return;
        case State::escape:
        case State::escapeIntermediate:
            if (byte == esc) {
                state_ = State::escape;
                intermediate_ = 0;
            } else if (byte >= 0x20 && byte <= 0x2F) {
                intermediate_ = byte;
                state_ = State::escapeIntermediate;
            } else if (byte >= 0x30 && byte <= 0x7E) {
                // Reached with the last intermediate byte, if there was one: ESC ( 0 arrives here
                // as '0' with '(' stored.
                escapeFinal(byte);
            }
            return;   // C0 controls inside a sequence act and leave it open
        case State::csi:
            if (byte == esc) {
                state_ = State::escape;
                intermediate_ = 0;
            } else if (byte >= '0' && byte <= '9') {
                if (params_ == 0) params_ = 1;
                uint32_t& v = param_[params_ - 1];
                // Digits past the limit are dropped, which holds the value under a million and
                // keeps it from overflowing.
                if (v < 100000u) v = v * 10 + (byte - '0');
            } else if (byte == ';' || byte == ':') {
                if (params_ == 0) params_ = 1;
                // Further separators add nothing once 16 parameters are held, so the array is not
                // overrun.
                if (params_ < maxParams) param_[params_++] = 0;
            } else if (byte >= 0x3C && byte <= 0x3F) {
                prefix_ = byte;
            } else if (byte >= 0x20 && byte <= 0x2F) {
                intermediate_ = byte;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                csiFinal(byte);
                state_ = State::ground;
            }
            return;
        case State::string:
            if (byte == esc) state_ = State::stringEscape;
            else if (byte == 0x07) state_ = State::ground;   // BEL ends an OSC
            return;
        case State::stringEscape:
            state_ = byte == '\\' ? State::ground : State::string;
            if (byte == esc) state_ = State::stringEscape;
            return;
    }
}

void OutputTracker::escapeFinal(uint8_t byte) {
    // Ground is the default outcome; '[' and the string openers below replace it, so this must
    // come first.
    state_ = State::ground;
    if (intermediate_ != 0) {
        switch (intermediate_) {
            case '(': modes_.charset[0] = byte; break;
            case ')': case '-': modes_.charset[1] = byte; break;
            case '*': case '.': modes_.charset[2] = byte; break;
            case '+': case '/': modes_.charset[3] = byte; break;
            default: break;
        }
        // Returns even for unknown intermediates, so that the '=' of ESC ( = is not taken for
        // keypad mode.
        return;
    }
    switch (byte) {
        case '[':
            state_ = State::csi;
            prefix_ = intermediate_ = 0;
            params_ = 0;
            param_[0] = 0;
            return;
        case ']': case 'P': case 'X': case '^': case '_':   // OSC, DCS, SOS, PM, APC
            state_ = State::string;
            return;
        case 'c': modes_ = TrackedModes{}; return;   // RIS
        case '=': modes_.keypad = true; return;
        case '>': modes_.keypad = false; return;
        case 'n': modes_.shiftedIn = 2; return;
        case 'o': modes_.shiftedIn = 3; return;
        default: return;
    }
}

void OutputTracker::csiFinal(uint8_t byte) {
    // A sequence without parameters counts as one parameter of 0.
    const int count = params_ == 0 ? 1 : params_;
    if (params_ == 0) param_[0] = 0;
    if (byte == 'p' && intermediate_ == '!') {
        softReset();
        return;
    }
    // Another intermediate makes a different command of the same final: CSI $ r is not the
    // margins. The soft reset, CSI ! p, therefore has to be matched above.
    if (intermediate_ != 0) return;
    if (byte == 'h' || byte == 'l') {
        const bool on = byte == 'h';
        // One sequence may list several modes, as CSI ? 1000;1006 h does. Without the '?' the same
        // numbers mean other modes.
        for (int i = 0; i < count; ++i) {
            if (prefix_ == '?') setPrivateMode(param_[i], on);
            else if (prefix_ == 0 && param_[i] == 4) modes_.insert = on;
        }
        return;
    }
    if (byte == 'r' && prefix_ == 0) {
        // Kept as sent, counted from 1, with 0 for a margin not given: CSI 5;20 r stores 5 and 20,
        // CSI r stores 0 and 0.
        modes_.marginTop = int(param_[0]);
        modes_.marginBottom = count > 1 ? int(param_[1]) : 0;
    }
}

void OutputTracker::setPrivateMode(uint32_t mode, bool on) {
    switch (mode) {
        case 1: modes_.cursorKeys = on; return;
        case 6: modes_.origin = on; return;
        case 7: modes_.autowrap = on; return;
        case 1004: modes_.focusEvents = on; return;
        case 2004: modes_.bracketedPaste = on; return;
        default: break;
    }
    if (const uint16_t bit = mouseBit(mode)) {
        if (on) modes_.mouse |= bit;
        else modes_.mouse &= uint16_t(~bit);
    }
}

// Autowrap, mouse, focus and paste modes survive this, unlike ESC c, which replaces the whole of
// modes_. 'B' is the final byte that selects US ASCII.
void OutputTracker::softReset() {
    // DECSTR: these go back to their power-on values; the rest stay.
    modes_.insert = false;
    modes_.origin = false;
    modes_.marginTop = modes_.marginBottom = 0;
    for (uint8_t& set : modes_.charset) set = 'B';
    modes_.shiftedIn = 0;
    modes_.cursorKeys = false;
    modes_.keypad = false;
}

}  // namespace terminal
