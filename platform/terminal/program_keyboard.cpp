// The program's kitty keyboard requests, kept by numlet, and numlet's own
// entries on the terminal's keyboard stacks.
#include "platform/terminal/program_keyboard.h"

#include <cstring>

namespace terminal {
namespace {

// Runs the program's output through a state machine: filter copies plain text in bulk and hands
// the rest to step, which gathers a CSI sequence in held_ until its final byte. finishCsi then
// swallows it as a keyboard request, sends it with a pop or push as a screen switch, or passes it
// on unchanged. The flags the program asked for live in screens_, those of the terminal's entries
// in entryFlags_, both indexed by alternate_. Filtering needs active_, set by start or resumeMain;
// popAlternate has to come before popMain, which clears it.
constexpr uint8_t esc = 0x1B;
constexpr size_t longestHeld = 64;   // longer: not a request, passed on

std::string push(uint32_t flags) { return "\x1b[>" + std::to_string(flags) + "u"; }

// The numbers of a parameter string ("1;2", "?1049;1"), at most eight.
int numbers(const std::string& text, size_t from, uint32_t out[8], bool& valid) {
    int count = 0;
    uint32_t value = 0;
    bool digits = false;
    valid = true;
    for (size_t i = from; i <= text.size(); ++i) {
        // The end of the text counts as one more ';', so the last number is stored too: "1;2"
        // gives 1 and 2, and empty text gives a single 0.
        const char c = i < text.size() ? text[i] : ';';
        if (c >= '0' && c <= '9') {
            // Once value has nine digits further ones are dropped, which keeps the multiplication
            // within 32 bits.
            if (value < 100000000u) value = value * 10 + uint32_t(c - '0');
            digits = true;
        } else if (c == ';') {
            if (count < 8) out[count++] = digits ? value : 0;
            value = 0;
            digits = false;
        } else {
            valid = false;
        }
    }
    return count;
}

}  // namespace

std::string ProgramKeyboard::start() {
    active_ = true;
    return push(terminalFlags());
}

uint32_t ProgramKeyboard::terminalFlags() const {
    const uint32_t program = programFlags();
    return program != 0 ? program : numletKeyFlags;
}

std::string ProgramKeyboard::setEntry() {
    const uint32_t flags = terminalFlags();
    // The entry already holds these flags, as after a query, so nothing is sent. When the program
    // sets 1 the entry goes from 31 to 1; when it drops back to 0, terminalFlags gives 31 again.
    if (flags == entryFlags_[alternate_]) return "";
    entryFlags_[alternate_] = flags;
    return "\x1b[=" + std::to_string(flags) + ";1u";
}

std::string ProgramKeyboard::popAlternate() {
    if (!active_ || !alternate_ || !alternatePushed_) return "";
    alternatePushed_ = false;
    return "\x1b[<u";
}

std::string ProgramKeyboard::popMain() {
    if (!active_) return "";
    active_ = false;
    return "\x1b[<u";
}

std::string ProgramKeyboard::resumeMain() {
    active_ = true;
    // The main entry comes back with its own flags; terminalFlags would give the alternate
    // screen's if that one is in use.
    return push(entryFlags_[0]);
}

std::string ProgramKeyboard::resumeAlternate() {
    if (!active_ || !alternate_ || alternatePushed_) return "";
    alternatePushed_ = true;
    return push(entryFlags_[1]);
}

std::string ProgramKeyboard::filter(const uint8_t* data, size_t count, std::string& answers) {
    std::string out;
    if (!active_) {
        out.assign(reinterpret_cast<const char*>(data), count);
        return out;
    }
    out.reserve(count);
    size_t i = 0;
    while (i < count) {
        if (state_ == State::ground) {
            // Text and controls other than ESC pass in one piece.
            const void* found = std::memchr(data + i, esc, count - i);
            const size_t end = found != nullptr ? size_t(static_cast<const uint8_t*>(found) - data) : count;
            out.append(reinterpret_cast<const char*>(data + i), end - i);
            i = end;
            if (i == count) break;
        }
        step(data[i++], out, answers);
    }
    return out;
}

void ProgramKeyboard::step(uint8_t byte, std::string& out, std::string& answers) {
    if (byte == 0x18 || byte == 0x1A) {   // CAN, SUB: the sequence is abandoned
        out += held_;
        held_.clear();
        out += char(byte);
        state_ = State::ground;
        return;
    }
    switch (state_) {
        case State::ground:
            if (byte == esc) {
                held_.assign(1, char(esc));
                state_ = State::escape;
            } else {
                out += char(byte);
            }
            return;
        case State::escape:
            held_ += char(byte);
            if (byte == '[') {
                state_ = State::csi;
                return;
            }
            out += held_;
            held_.clear();
            state_ = byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X' ? State::string
                                                                                               : State::ground;
            if (byte == esc) {   // ESC ESC: the second one starts afresh
                // The first ESC has gone out; the second is taken back, since it may open a
                // request that has to be held.
                out.pop_back();
                held_.assign(1, char(esc));
                state_ = State::escape;
            }
            if (byte == 'c') {   // RIS: the terminal's stacks are empty, the main screen shown
                screens_[0] = screens_[1] = Screen{};
                alternate_ = alternatePushed_ = false;
                entryFlags_[0] = entryFlags_[1] = numletKeyFlags;
                out += push(numletKeyFlags);
            }
            return;
        case State::csi:
            held_ += char(byte);
            if (byte >= 0x40 && byte <= 0x7E) {
                finishCsi(out, answers);
                state_ = State::ground;
            } else if (byte < 0x20 || held_.size() > longestHeld) {
                out += held_;   // not a request numlet looks at
                held_.clear();
                state_ = State::ground;
            }
            return;
        case State::string:
            out += char(byte);
            if (byte == esc) state_ = State::stringEscape;
            else if (byte == 0x07) state_ = State::ground;
            return;
        case State::stringEscape:
            out += char(byte);
            state_ = byte == '\\' ? State::ground : byte == esc ? State::stringEscape : State::string;
            return;
    }
}

void ProgramKeyboard::finishCsi(std::string& out, std::string& answers) {
    const char final = held_.back();
    // Four bytes are the least with a prefix, as in ESC [ ? u. A plain ESC [ u has three, gets 0
    // here and passes through to the terminal.
    const char prefix = held_.size() > 3 ? held_[2] : 0;
    if (final == 'u' && (prefix == '>' || prefix == '<' || prefix == '=' || prefix == '?')) {
        keyboardRequest(answers);
        held_.clear();
        out += setEntry();
        return;
    }
    if ((final == 'h' || final == 'l') && prefix == '?') {
        uint32_t modes[8];
        bool valid = false;
        const int n = numbers(held_.substr(3, held_.size() - 4), 0, modes, valid);
        bool switches = false;
        // One sequence can carry several modes, so "?25;1049h" counts as a switch too and goes out
        // whole.
        for (int i = 0; valid && i < n; ++i) switches |= modes[i] == 47 || modes[i] == 1047 || modes[i] == 1049;
        if (switches) {
            screenSwitch(final == 'h', out);
            return;
        }
    }
    out += held_;
    held_.clear();
}

void ProgramKeyboard::screenSwitch(bool on, std::string& out) {
    // Already on that screen: a second push here would leave an entry that the single pop on
    // leaving does not remove.
    if (on == alternate_) {
        out += held_;
        held_.clear();
        return;
    }
    // The pop has to reach the terminal while the alternate screen is still shown, because each
    // screen has its own stack; the push below follows the switch for the same reason.
    if (!on) out += popAlternate();
    out += held_;
    held_.clear();
    alternate_ = on;
    if (on) {
        // alternate_ is already set, so this reads the alternate screen's flags, which the program
        // may have left there on an earlier visit.
        entryFlags_[1] = terminalFlags();
        out += push(entryFlags_[1]);
        alternatePushed_ = true;
    }
}

void ProgramKeyboard::keyboardRequest(std::string& answers) {
    const char prefix = held_[2];
    uint32_t values[8] = {};
    bool valid = false;
    const int n = numbers(held_.substr(3, held_.size() - 4), 0, values, valid);
    if (!valid) return;
    Screen& screen = screens_[alternate_];
    switch (prefix) {
        case '?':
            answers += "\x1b[?" + std::to_string(screen.current) + "u";
            return;
        case '>':
            if (screen.depth == 16) {   // full: the oldest goes
                std::memmove(screen.saved, screen.saved + 1, sizeof screen.saved - sizeof screen.saved[0]);
                --screen.depth;
            }
            screen.saved[screen.depth++] = screen.current;
            screen.current = (n > 0 ? values[0] : 0) & 31;
            return;
        case '<': {
            const uint32_t count = n > 0 && values[0] > 0 ? values[0] : 1;
            for (uint32_t k = 0; k < count; ++k) {
                // Popping more than is saved ends here, however large the count: with one entry
                // saved and a count of 2, the first round restores it and the second sets 0.
                if (screen.depth == 0) {
                    screen.current = 0;   // emptied: all flags reset
                    break;
                }
                screen.current = screen.saved[--screen.depth];
            }
            return;
        }
        case '=': {
            const uint32_t flags = (n > 0 ? values[0] : 0) & 31;
            // A missing or zero mode means 1, replace; 2 adds the given bits and 3 takes them
            // away. With 5 current, flags 3 give 3, 7 or 4.
            const uint32_t mode = n > 1 && values[1] != 0 ? values[1] : 1;
            if (mode == 1) screen.current = flags;
            else if (mode == 2) screen.current |= flags;
            else if (mode == 3) screen.current &= ~flags;
            return;
        }
        default:
            return;
    }
}

}  // namespace terminal
