// The shadow screen's parser: the program's bytes through the DEC ANSI
// parser's states (ground, escape, CSI, control strings) and UTF-8, with
// runs of printable ASCII taken whole.
#include "platform/terminal/shadow_screen.h"


namespace terminal {
namespace {

constexpr uint8_t esc = 0x1B;
constexpr size_t maxString = 8192;   // longer OSC strings are not kept

bool isCancel(uint8_t byte) { return byte == 0x18 || byte == 0x1A; }   // CAN, SUB

}  // namespace

// Each fast path takes a whole unit or returns 0 and leaves the bytes to step(). Parser state
// lives in members, so a sequence or character may be split between calls at any byte.
void ShadowScreen::feed(const uint8_t* data, size_t count) {
    const uint8_t* p = data;
    const uint8_t* const end = data + count;
    while (p < end) {
        const uint8_t byte = *p;
        // Inside a sequence, a string or an unfinished character the same bytes mean something
        // else, so the shortcuts apply only from plain ground.
        if (state_ == State::ground && utf8Left_ == 0) {
            // What most output is made of, taken without the byte-by-byte
            // states: runs of ASCII, CR and LF, whole CSI sequences, whole
            // UTF-8 characters.
            if (byte >= 0x20 && byte < 0x7F && asciiDirect_) {
                // printAscii() stores bytes as they are, without mapCharset(); when asciiDirect_
                // is false they go through step(), which maps each one. At least the first byte is
                // taken, so the loop moves on.
                p += printAscii(p, size_t(end - p));
                continue;
            }
            if (byte == '\r') {
                cursor_.column = 0;
                // Left set, the flag would make the next character wrap to a new line instead of
                // overwriting this one.
                cursor_.waitsToWrap = false;
                ++p;
                continue;
            }
            if (byte == '\n') {
                lineFeed();
                ++p;
                continue;
            }
            // Needs at least one byte after ESC [. A sequence cut by the end of the data goes
            // through step(), which remembers where it stopped.
            if (byte == esc && end - p > 2 && p[1] == '[') {
                if (const size_t taken = wholeCsi(p + 2, end)) {
                    p += 2 + taken;
                    continue;
                }
            }
            // C0h and C1h could only start overlong forms, and leads from F0h up are longer than
            // wholeCharacter() handles. Three bytes must be left because it reads p[2] after a
            // three-byte lead.
            if (byte >= 0xC2 && byte <= 0xEF && end - p >= 3) {
                if (const size_t taken = wholeCharacter(p, end)) {
                    p += taken;
                    continue;
                }
            }
        }
        step(byte);
        ++p;
    }
}

// Parses what follows ESC [ in one go and returns its length, or 0 to have step() read the
// sequence again from the ESC. state_ stays ground throughout, and params_, prefix_ and
// intermediate_ are set only once the final byte is found; param_ and subParam_ may already be
// overwritten when the parse gives up.
size_t ShadowScreen::wholeCsi(const uint8_t* p, const uint8_t* end) {
    // Parameters, a prefix and one final byte, nothing else: anything more
    // (an intermediate, a control, the end of the read) goes by step().
    SgrMemo probe;
    int slot;
    // A hit ends the work here. On a miss, probe and slot are kept for rememberSgr() below, which
    // stores the result if slot is not negative.
    if (const size_t taken = rememberedSgr(p, end, probe, slot)) return taken;
    const uint8_t* const begin = p;
    uint8_t prefix = 0;
    if (p < end && *p >= 0x3C && *p <= 0x3F) prefix = *p++;
    int count = 0;
    uint32_t value = 0;
    bool any = false, sub = false;
    while (p < end) {
        const uint8_t b = *p++;
        if (b >= '0' && b <= '9') {
            // The value stops growing once it reaches 100000: 99999 still takes a digit and
            // becomes at most 999999, and later digits are dropped, so it cannot overflow.
            // csiByte() has the same limit.
            if (value < 100000u) value = value * 10 + (b - '0');
            any = true;
        } else if (b == ';' || b == ':') {
            // Keeps one place free for the parameter that the final byte closes, so count stays
            // below maxParams at every store.
            if (count + 1 >= maxParams) return 0;
            param_[count] = value;
            subParam_[count] = sub;
            ++count;
            // The mark belongs to the parameter after the separator: in 4:3 the 4 is plain and the
            // 3 is a sub-parameter.
            sub = b == ':';
            value = 0;
            any = true;
        } else if (b >= 0x40 && b <= 0x7E) {
            // A bare final byte leaves params_ at 0, while a separator counts as input: "1;m"
            // gives two parameters, 1 and 0.
            if (any) {
                param_[count] = value;
                subParam_[count] = sub;
                ++count;
            }
            params_ = count;
            prefix_ = prefix;
            intermediate_ = 0;
            if (b == 'm' && prefix == 0) {   // the commonest of all
                selectGraphicRendition();
                if (slot >= 0) rememberSgr(probe, slot);
            } else {
                csiFinal(b);
            }
            // Counted from after ESC [, prefix and final byte included: "38;5;1m" gives 7, and
            // feed() moves on by 9.
            return size_t(p - begin);
        } else {
            return 0;
        }
    }
    return 0;
}

// Steps only until the parser is between sequences and characters, and returns how many bytes that
// took: 0 if it was there already. If the data runs out first the result is count, so atBoundary()
// must be asked to tell the cases apart.
size_t ShadowScreen::feedToBoundary(const uint8_t* data, size_t count) {
    size_t i = 0;
    while (i < count && !atBoundary()) step(data[i++]);
    return i;
}

bool ShadowScreen::atBoundary() const { return state_ == State::ground && utf8Left_ == 0; }

// The shortest bytes that bring step() back to ground from the present state. CAN serves
// everywhere except in a string whose rules ignore it; such a string needs its terminator, ESC and
// a backslash.
const char* ShadowScreen::cancelSequence() const {
    const bool inString = state_ == State::string || state_ == State::stringEscape;
    if (!inString || cancelEndsString(stringKind_)) return "\x18";
    // After an ESC the string took as its own, the backslash alone is ST.
    return state_ == State::stringEscape ? "\\" : "\x1b\\";
}

// Goes through step(), so the usual effects apply: a character cut short in ground may print
// U+FFFD, and a string closed by its terminator is acted on by endString().
void ShadowScreen::cancel() {
    for (const char* p = cancelSequence(); *p != 0; ++p) step(uint8_t(*p));
}

// Says whether an ESC not followed by a backslash ends the string. A DCS answers alike before and
// after its final byte, unlike in cancelEndsString().
bool ShadowScreen::escapeEndsString(StringKind kind) const {
    return kind == StringKind::dcs || kind == StringKind::dcsData ? rules_.escapeEndsDcs
                                                                   : rules_.escapeEndsOtherStrings;
}

// Only the data part of a DCS has a rule of its own; its parameters, up to the final byte, follow
// the rule for the other strings.
bool ShadowScreen::cancelEndsString(StringKind kind) const {
    return kind == StringKind::dcsData ? rules_.cancelEndsDcsData : rules_.cancelEndsStrings;
}

// Foretells how many bytes feedToBoundary() would take, without printing or changing the screen.
// It works on copies of the state and repeats the transitions of step(), csiByte(), utf8Byte() and
// utf8Error(), so a change to any of those must be made here too. Returns count if no boundary
// comes.
size_t ShadowScreen::bytesToBoundary(const uint8_t* data, size_t count) const {
    // The states alone, as step() moves through them.
    State state = state_;
    StringKind kind = stringKind_;
    uint8_t left = utf8Left_, length = utf8Length_;
    char32_t value = utf8Value_;
    bool inSequence = charInSequence_, broken = utf8Broken_;
    const bool anyCancels = rules_.nonAsciiInSequence == InSequence::cancelsAny;
    // The byte after ESC, seen only for the state it leads to: a string, a CSI, or straight back
    // to ground. With printSos, ESC X opens no string.
    const auto escapeFinal = [&](uint8_t byte) {
        if (byte == ']' || byte == 'P' || byte == '^' || byte == '_' || (byte == 'X' && !rules_.printSos)) {
            state = State::string;
            kind = byte == ']' ? StringKind::osc : byte == 'P' ? StringKind::dcs : StringKind::ignored;
        } else {
            state = byte == '[' ? State::csi : State::ground;
        }
    };
    const auto groundByte = [&](uint8_t byte) {
        broken = false;
        left = byte >= 0xC0 && byte <= 0xDF ? 1 : byte >= 0xE0 && byte <= 0xEF ? 2 : byte >= 0xF0 && byte <= 0xF7 ? 3 : 0;
        // Such a lead makes the character invalid from the start, but its four or five following
        // bytes are still counted as part of it.
        if (rules_.longFormsLead && byte >= 0xF8 && byte <= 0xFD) left = byte <= 0xFB ? 4 : 5, broken = true;
        length = uint8_t(left + 1);
        value = byte & (left == 1 ? 0x1F : left == 2 ? 0x0F : 0x07);
    };
    const auto sequenceByte = [&](uint8_t byte) {
        if (rules_.nonAsciiInSequence == InSequence::skipped) return;
        groundByte(byte);
        inSequence = left > 0;
        if (left == 0 && anyCancels) state = State::ground;   // no UTF-8 lead: an error at once
    };
    size_t i = 0;
    while (i < count && !(state == State::ground && left == 0)) {
        const uint8_t byte = data[i++];
        if (left > 0) {
            const bool continuation = (byte & 0xC0) == 0x80;
            if (continuation || (byte >= 0x80 && rules_.utf8TakesAnyHighBytes)) {
                value = value << 6 | (byte & 0x3F);
                broken |= !continuation;
                if (--left > 0) continue;
                // The same tests as in step(): overlong forms, surrogates and values past U+10FFFF
                // are invalid.
                const bool valid = !broken && !((length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                                     (length == 4 && value < 0x10000) || value > 0x10FFFF ||
                                     (value >= 0xD800 && value <= 0xDFFF));
                if (inSequence) {
                    inSequence = false;
                    // A valid character ends the sequence it stands in; an invalid one does so
                    // only under cancelsAny, and otherwise the sequence stays open.
                    if (valid || anyCancels) state = State::ground;
                } else if (length == 2 && value >= 0x80 && value < 0xA0 && rules_.decodedC1Controls) {
                    // C2 9B decodes to 9Bh, and less 40h that is 5Bh, the bracket, so a CSI opens.
                    escapeFinal(uint8_t(value - 0x40));   // kitty acts on UTF-8 C1 controls as on ESC and a byte
                }
                continue;
            }
            left = 0;
            if (inSequence && anyCancels) state = State::ground;
            inSequence = false;
        }
        const bool inString = state == State::string || state == State::stringEscape;
        if (isCancel(byte) && (!inString || cancelEndsString(kind))) {
            state = State::ground;
            continue;
        }
        if (byte == esc && state != State::stringEscape) {
            state = state == State::string ? State::stringEscape : State::escape;
            continue;
        }
        switch (state) {
            case State::ground:
                // Reached only by the byte that cut a character short: had nothing been pending,
                // the loop would have ended in ground.
                groundByte(byte);
                break;
            case State::escape:
            case State::escapeIntermediate:
                if (byte < 0x20 && rules_.controlEndsEscape) state = State::ground;
                else if (byte >= 0x20 && byte <= 0x2F) state = State::escapeIntermediate;
                else if (byte >= 0x30 && byte <= 0x7E && state == State::escapeIntermediate) state = State::ground;
                else if (byte >= 0x30 && byte <= 0x7E) escapeFinal(byte);
                else if (byte >= 0x80) sequenceByte(byte);
                break;
            case State::csi:
            case State::csiIgnore:
                if (byte >= 0x40 && byte <= 0x7E) state = State::ground;
                else if (byte >= 0x80) sequenceByte(byte);
                break;
            case State::string:
                if (byte == 0x07 && kind == StringKind::osc) state = State::ground;
                // The first byte from 40h to 7Eh is the final byte of the DCS. The kind must
                // change here because CAN and SUB may act differently from then on.
                if (byte >= 0x40 && byte <= 0x7E && kind == StringKind::dcs) kind = StringKind::dcsData;
                break;
            case State::stringEscape:
                if (byte == '\\') state = State::ground;
                else state = escapeEndsString(kind) ? State::escape : State::string, --i;
                break;
        }
    }
    return i;
}

// Takes one byte in any state; the other parsing methods are steps of it or shortcuts around it.
// An unfinished character is settled first, then CAN and SUB, and only then does the state decide.
void ShadowScreen::step(uint8_t byte) {
    if (utf8Left_ > 0) {
        const bool continuation = (byte & 0xC0) == 0x80;
        if (continuation || (byte >= 0x80 && rules_.utf8TakesAnyHighBytes)) {
            utf8Value_ = utf8Value_ << 6 | (byte & 0x3F);
            // With utf8TakesAnyHighBytes a high byte that is no continuation still uses up a
            // place, so E2 C3 A9 is one broken character and a single error.
            utf8Broken_ |= !continuation;
            if (--utf8Left_ > 0) return;
            const char32_t ch = utf8Value_;
            if (utf8Broken_) {
                utf8Broken_ = false;
                utf8Error();
                return;
            }
            const bool overlong = (utf8Length_ == 2 && ch < 0x80) || (utf8Length_ == 3 && ch < 0x800) ||
                                  (utf8Length_ == 4 && ch < 0x10000);
            if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
                utf8Error();
            } else if (charInSequence_) {
                charInSequence_ = false;   // a character ends the sequence and shows nothing
                state_ = State::ground;
            } else {
                codepoint(ch);
            }
            return;
        }
        // Must come before state_ is read below, because an error inside a sequence may put the
        // parser back in ground.
        utf8Error();   // cut short; the byte stands on its own
    }
    const bool inString = state_ == State::string || state_ == State::stringEscape;
    // Unlike endString(), this drops the string without calling hyperlink(), so a cancelled OSC
    // has no effect.
    if (isCancel(byte) && (!inString || cancelEndsString(stringKind_))) {
        state_ = State::ground;
        string_.clear();
        stringKind_ = StringKind::ignored;
        return;
    }
    switch (state_) {
        case State::ground:
            if (byte == esc) startEscape();
            else if (byte < 0x20) control(byte);
            else if (byte < 0x7F) print(mapCharset(byte), 1);
            else if (byte >= 0x80) utf8Byte(byte);
            return;
        case State::escape:
        case State::escapeIntermediate:
            if (byte == esc) {
                startEscape();
            } else if (byte < 0x20) {
                if (rules_.controlEndsEscape) state_ = State::ground;
                else control(byte);   // C0 controls inside a sequence act and leave it open
            } else if (byte <= 0x2F) {
                intermediate_ = byte;
                state_ = State::escapeIntermediate;
            } else if (byte < 0x7F) {
                escapeFinal(byte);
            } else if (byte >= 0x80) {
                nonAsciiInSequence(byte);
            }
            return;
        case State::csi:
        case State::csiIgnore:
            csiByte(byte);
            return;
        case State::string:
            if (byte == esc) state_ = State::stringEscape;
            else stringByte(byte);
            return;
        case State::stringEscape:
            if (byte != '\\' && !escapeEndsString(stringKind_)) {
                state_ = State::string;   // the ESC was the string's own
                step(byte);
                return;
            }
            // Sets state_ to ground, so it must run before startEscape(). With ESC ] ... ESC [ the
            // string is finished first, then the ESC already taken opens the new sequence and the
            // bracket is read as its next byte.
            endString();
            if (byte == '\\') return;
            startEscape();
            step(byte);
            return;
    }
}

void ShadowScreen::startEscape() {
    state_ = State::escape;
    intermediate_ = 0;
}

// Starts a character from its lead byte. C0h, C1h and F5h to F7h are accepted as leads; their
// characters are refused in step() once complete, as overlong or out of range.
void ShadowScreen::utf8Byte(uint8_t byte) {
    utf8Broken_ = false;
    if (byte >= 0xC0 && byte <= 0xDF) {
        utf8Left_ = 1;
        utf8Value_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        utf8Left_ = 2;
        utf8Value_ = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF7) {
        utf8Left_ = 3;
        utf8Value_ = byte & 0x07;
    } else if (rules_.longFormsLead && byte >= 0xF8 && byte <= 0xFD) {
        utf8Left_ = byte <= 0xFB ? 4 : 5;
        utf8Broken_ = true;   // out of range, whatever follows
    } else {
        utf8Error();   // a lone continuation byte, or no UTF-8 lead at all
        return;
    }
    // Kept because utf8Left_ counts down to 0, and the overlong test needs the full length at the
    // end.
    utf8Length_ = uint8_t(utf8Left_ + 1);
}

void ShadowScreen::nonAsciiInSequence(uint8_t byte) {
    if (rules_.nonAsciiInSequence == InSequence::skipped) return;
    // Set before utf8Byte(), which may report an error at once; utf8Error() uses the flag to tell
    // a bad byte in a sequence from one in text.
    charInSequence_ = true;
    utf8Byte(byte);
}

// Drops the pending character. Inside a sequence nothing is printed, and the sequence ends only
// under cancelsAny; in text, U+FFFD appears if the rules ask for it.
void ShadowScreen::utf8Error() {
    utf8Left_ = 0;
    utf8Broken_ = false;
    if (charInSequence_) {
        charInSequence_ = false;
        if (rules_.nonAsciiInSequence == InSequence::cancelsAny) state_ = State::ground;
        return;
    }
    if (rules_.replaceInvalidUtf8) print(0xFFFD, 1);
}

void ShadowScreen::csiByte(uint8_t byte) {
    if (byte == esc) {
        startEscape();
        return;
    }
    if (byte < 0x20) {
        control(byte);
        return;
    }
    if (byte >= 0x80) {
        nonAsciiInSequence(byte);
        return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        // An ignored sequence is still read up to its final byte, so its remaining bytes do not
        // show up as text.
        const bool ignored = state_ == State::csiIgnore;
        state_ = State::ground;
        if (!ignored) csiFinal(byte);
        return;
    }
    if (state_ == State::csiIgnore) return;
    if (byte >= '0' && byte <= '9') {
        // Opens the first parameter without clearing it, so param_[0] must be 0 when a sequence
        // starts.
        if (params_ == 0) params_ = 1;
        uint32_t& value = param_[params_ - 1];
        if (value < 100000u) value = value * 10 + (byte - '0');
    } else if (byte == ';' || byte == ':') {
        // An empty first parameter counts as well: ";5" gives 0 and 5.
        if (params_ == 0) params_ = 1;
        if (params_ == maxParams) {
            state_ = State::csiIgnore;
            return;
        }
        param_[params_] = 0;
        subParam_[params_] = byte == ':';
        ++params_;
    } else if (byte >= 0x3C && byte <= 0x3F) {
        if (params_ > 0 || intermediate_ != 0) state_ = State::csiIgnore;   // a prefix comes first
        else prefix_ = byte;
    } else if (byte >= 0x20 && byte <= 0x2F) {
        intermediate_ = byte;
    } else {
        state_ = State::csiIgnore;   // DEL and bytes of no place here
    }
}

void ShadowScreen::stringByte(uint8_t byte) {
    if (byte == 0x07 && stringKind_ == StringKind::osc) {
        endString();
        return;
    }
    // Only OSC text is kept, without control bytes and undecoded. At maxString string_ stops
    // growing, but the string itself goes on until it is ended.
    if (stringKind_ == StringKind::osc && byte >= 0x20 && string_.size() < maxString) string_ += char(byte);
    if (stringKind_ == StringKind::dcs && byte >= 0x40 && byte <= 0x7E) stringKind_ = StringKind::dcsData;
}

void ShadowScreen::endString() {
    state_ = State::ground;
    // hyperlink() has to run while string_ still holds the text, so the clearing comes after it.
    if (stringKind_ == StringKind::osc) hyperlink();
    string_.clear();
    stringKind_ = StringKind::ignored;
}

}  // namespace terminal
