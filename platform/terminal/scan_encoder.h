// Key tokens to PC scan codes: make and break codes, E0h for the grey keys,
// and Shift pressed or let go around the keys that need it.
#pragma once

#include <cstdint>

#include "platform/terminal/input_decoder.h"

namespace terminal {

// The bytes of one keyboard event (a press or a release), in order; each
// byte is one keyboard interrupt.
struct ScanGroup {
    uint8_t length = 0;
    uint8_t bytes[4] = {};
    bool hotKey = false;   // the Num Lock make or break

    void push(uint8_t byte) { bytes[length++] = byte; }
};

class ScanEncoder {
public:
    // Whether the terminal reports releases (kitty protocol with event
    // types). Without them each press is followed by its release at once.
    void setReleasesReported(bool reported) { releasesReported_ = reported; }
    bool releasesReported() const { return releasesReported_; }

    // Shift is up again; the keyboard starts afresh.
    void reset() { shiftDown_ = false; }

    // Up to two groups for a key token (press, then its release when the
    // terminal does not report one). Returns the count; tokens that are no
    // PC key, or carry Ctrl, Alt and the like, give none.
    int encode(const Token& token, ScanGroup out[2]);
    // The same, always with the release after the press: a key typed by
    // numlet itself, or one whose release numlet will not see.
    int encodeTyped(const Token& token, ScanGroup out[2]);

private:
    bool releasesReported_ = false;
    bool shiftDown_ = false;
};

}  // namespace terminal
