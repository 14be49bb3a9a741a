// The decisions of the keyboard and idle handlers as pure functions over the
// activation fields, so each can be tested without an interrupt.
#pragma once

#include <cstdint>

// One store the handler makes, or the call of popUp between stores.
enum class ShellStep : uint8_t {
    setMoving,
    setMoveDirection,
    setExtendedPrefix,
    setBusy,
    setPopupPending,
    popUp,
};

struct StepWrite {
    ShellStep step;
    uint8_t value;   // the byte stored; unused for popUp
};

// The stores of one decision, to be made in this order, each one whole byte.
struct StepList {
    StepWrite writes[4];
    uint8_t count = 0;
};

// Key watch and delivery: the part of the keyboard handler before the byte
// reaches the BIOS.
struct KeyWatch {
    StepList steps;
    bool consume = false;   // acknowledge the byte instead of passing it on
};

// The movement fields as the key watch finds them.
struct WatchFields {
    uint8_t busy;
    uint8_t moving;
    uint8_t extendedPrefix;
};

// `byte` is the port 60h byte; the handler reads it only while busy, and it
// is ignored otherwise. While not busy, `moving` is forced to 0 and the byte
// is passed on. While busy: E0h sets the prefix; a byte after the prefix, or
// one of I, J, K, M pressed or released, clears the prefix and applies the
// movement table (direction before `moving` = 1; `moving` = 0 before the
// direction on a release; any other code after E0h only clears `moving`);
// anything else changes nothing. The byte is consumed exactly when `moving`
// is 1 after these stores.
KeyWatch watchKey(const WatchFields& fields, uint8_t byte);

// Activation, after the byte has been delivered (so the BIOS has already
// updated Num Lock). Nothing unless `busy` is 0 and Num Lock is on; then
// busy = 1, and with DOS free: popupPending = 0, popUp, busy = 0; with DOS
// inside a call: popupPending = 1, busy = 0.
StepList activate(uint8_t busy, bool numLockOn, bool inDos);

// The idle call: with a request pending, popupPending = 0, busy = 1, popUp,
// busy = 0; otherwise nothing. Tests neither Num Lock nor busy nor InDOS.
StepList serveIdle(uint8_t popupPending);
