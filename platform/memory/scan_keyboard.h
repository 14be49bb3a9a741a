// The in-memory platform's keyboard: a script of scan-code bytes delivered as
// keyboard interrupts through the real keyboardHandler, and a small BIOS that
// turns the bytes passed on to it into INT 16h words and shift flags.
#pragma once

#include <cstdint>
#include <vector>

namespace scan {

// One script item. Tokens: a hex byte of one or two digits ("45", "c5",
// "E0"), "pass", "idle", "indos=1", "indos=0", and "mode=N" (the video mode
// from now on, N decimal 0..255).
struct Item {
    enum Kind : uint8_t { byte, pass, idle, inDosOn, inDosOff, videoMode } kind;
    uint8_t value;   // the scan-code byte, or the video mode
};

// False when `token` is none of the forms above.
bool parseToken(const char* token, Item& item);

// Empty script, no shift key held, logs cleared. Leaves the rest of the
// in-memory machine (screen, Num Lock, InDOS, key queue) to memory::reset.
void reset();

// Replaces the script with `items`, or with the whitespace-separated tokens
// of `text` (false, and the script left empty, on a bad token).
void setScript(const std::vector<Item>& items);
bool setScript(const char* text);

// Runs the script from where it stands to its end, as the machine outside
// the calculator: each byte is a keyboard interrupt, `idle` an INT 28h,
// `indos=N` sets the InDOS byte, `mode=N` the video mode, and `pass` does nothing out here.
//
// While the calculator is up, the interrupts nest into it: a
// memoryKeyboardPoll (each keyWaiting, readKey and pause) that finds the
// BIOS buffer empty, with interrupts enabled, delivers the items due, which
// are those from the script cursor up to and including the next `pass`. So
// the bytes of a key arrive once the calculator has taken the key before, a
// lone `pass` is one main-loop pass (or one pause) in which no byte
// arrives, and a byte held down repeats once per `pass`. An `idle` met
// there is an idle call nested into the pop-up; it finds nothing pending
// and only chains. Once the script is used up, a poll that finds the
// buffer empty while the window is up switches Num Lock off: the run is
// over and the calculator closes.
void run();

// Runs only the script's next item as run() would (with whatever nests into
// it); false when the script is used up.
bool runNext();

// One keyboard interrupt with `byte` at port 60h, now.
void deliverByte(uint8_t byte);

// One INT 28h, now.
void idleCall();

// What became of each byte delivered, in the order delivered (a nested
// interrupt's byte comes after the byte it interrupted).
struct ByteRecord {
    uint8_t byte;
    bool passed;     // reached the BIOS
    bool consumed;   // acknowledged by the handler
};
const std::vector<ByteRecord>& deliveries();

// The bytes that never reached the BIOS, in order.
std::vector<uint8_t> consumedBytes();

// Calls of the previous INT 28h handler.
unsigned previousIdleCalls();

// The script ran out while the window was up with Num Lock on, and Num Lock
// was switched off for it.
bool scriptRanOut();

// The calculator kept polling with interrupts disabled, so no byte could
// arrive; after 1000 such polls in a row Num Lock was switched off to end it.
bool pollsStalled();

}  // namespace scan
