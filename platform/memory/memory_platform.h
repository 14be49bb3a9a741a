// The in-memory platform: a screen, cursor, key queue, clock and speaker kept
// in memory, so the calculator runs headless in tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace memory {

constexpr uint16_t colourSegment = 0xB800;
constexpr uint16_t monoSegment = 0xB000;
// Room for the largest screen a host terminal may report.
constexpr uint32_t maxScreenBytes = 255u * 255u * 2u;

// Back to a fresh machine: blank screens (character 0, attribute 0), cursor
// shape 6/7 at 0,0, empty key queue, Num Lock off, mode 3, clock 0, no tones,
// empty logs. Screen size as given (80 x 25 unless a test asks otherwise).
void reset(uint8_t columns = 80, uint8_t rows = 25);

// Video memory of each segment, columns * rows * 2 bytes in TextScreen layout.
uint8_t* screen(uint16_t segment = colourSegment);
uint32_t screenBytes();

// BIOS keyboard buffer: raw INT 16h words (scan code << 8 | character).
void pushKey(uint16_t biosWord);
size_t keysQueued();
// The words waiting in the buffer, first to be taken first.
std::vector<uint16_t> waitingKeys();

void setNumLock(bool on);
// The Num Lock flag as it stands, for the in-memory BIOS: unlike
// platform::numLockOn it takes no snapshot and switches nothing off.
bool numLockFlag();
// When set, Num Lock reads as off (and goes off) once the key queue is empty.
void setNumLockOffWhenEmpty(bool on);
// Called when Num Lock goes off that way, with the screen as the keys left
// it (a prompt still showing what it asks). nullptr (the default) for none.
void setKeysRanOutHook(void (*hook)());

void setVideoMode(uint8_t mode);
void setInDos(bool busy);

// The interrupt flag as enableInterrupts / disableInterrupts left it (on
// after reset); the scripted keyboard delivers nothing while it is off.
bool interruptsEnabled();

platform::CursorInfo cursor();
void setCursor(platform::CursorInfo c);

uint64_t clockMs();

// Called at the start of every pause, before time moves on: lets a test look
// at the screen while a flash is showing. nullptr (the default) for none.
void setPauseHook(void (*hook)(uint16_t ms));

struct ToneEvent {
    uint64_t atMs;
    uint16_t hz;   // 0: speaker off
};
const std::vector<ToneEvent>& tones();

// Installation calls in order ("recordOwnStack", "hookKeyboardInterrupt", ...)
// and everything written to the console.
const std::vector<std::string>& installLog();
const std::string& console();

// The active video memory (by video mode) as it last stood while the window
// was up, and where the window stood then. Taken at every numLockOn() call
// made while the window is open: from the cursor parked below the last row
// (after the cursor was read and hidden) to the next change of cursor shape
// (the restore). The main loop tests Num Lock before and after each pass.
struct WindowSnapshot {
    bool taken;   // false until the window has been up since reset()
    uint8_t columns;
    uint8_t rows;
    uint8_t windowCol;
    uint8_t windowRow;
    uint8_t cells[maxScreenBytes];   // columns * rows * 2 bytes, TextScreen layout
};
const WindowSnapshot& windowSnapshot();

// Called when the calculator waits for a key in a way Num Lock cannot end: a
// blocking read on an empty queue, or a poll loop that spins without testing
// Num Lock. Every wait watches Num Lock, so this is a fault. The default
// prints a one-line message and exits with status 3.
void setStarvedHandler(void (*handler)());

}  // namespace memory

// Lets scripted keyboard interrupts that are due arrive; defined by the
// scan-code keyboard (scan_keyboard.cpp). Called from keyWaiting, readKey
// and pause.
void memoryKeyboardPoll();
