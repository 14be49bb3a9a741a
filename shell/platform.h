// Every operation the calculator core needs from the machine under it.
//
// Each platform (platform/memory, platform/terminal, platform/dos) defines all
// of these; the build picks one at link time. The core calls nothing else that
// touches hardware, DOS, the BIOS or the host system.
#pragma once

#include <cstdint>

namespace platform {

// ---- BIOS keyboard -------------------------------------------------------

// True while the BIOS keyboard buffer holds a key (head word != tail word).
// Takes nothing from the buffer. May let pending keyboard interrupts arrive.
bool keyWaiting();

// INT 16h function 00h: waits for a key and removes it from the buffer.
// Scan code in the high byte, character code in the low byte. Right after
// keyWaiting said yes it may instead return 0 (no key): a second resident
// copy, popping up in between, can take that key first.
uint16_t readKey();

// Bit 20h of the BIOS shift flags (0040:0017): Num Lock is on.
bool numLockOn();

// The BIOS keyboard buffer's head word (0040:001A: the next key to take)
// and tail word (0040:001C: where the next key typed goes). Keys are taken
// in the order typed, so a key typed before the moment the tail was read
// still waits exactly while the head differs from that tail. Reading them
// takes nothing and lets no interrupt in.
uint16_t keyBufferHead();
uint16_t keyBufferTail();

// ---- Video ---------------------------------------------------------------

// INT 10h function 0Fh: the current video mode number.
uint8_t videoMode();

// Size of the text screen in cells: on the PC 80 columns and the rows the
// BIOS reports (25, 43, 50...). A host terminal may be larger; the core
// never assumes more than this many columns and rows.
uint8_t screenColumns();
uint8_t screenRows();

// One byte of text video memory. `segment` is B800h or B000h (mode 7);
// `offset` is the byte offset of the TextScreen layout, row * (columns * 2)
// + column * 2 (+1 for the attribute byte). Only offsets below
// columns * rows * 2 are ever passed.
uint8_t videoRead(uint16_t segment, uint32_t offset);
void videoWrite(uint16_t segment, uint32_t offset, uint8_t value);

// The SaveBuffer: a fixed area in the program's own data of saveBufferBytes
// (face/screen_copy.h), the cells of one window, whatever the screen's size.
uint8_t* saveBufferArea();

// INT 10h function 03h on display page 0: cursor shape and position.
struct CursorInfo {
    uint8_t startLine;  // CH
    uint8_t endLine;    // CL
    uint8_t row;        // DH
    uint8_t column;     // DL
};
CursorInfo readCursor();

// INT 10h function 01h: cursor shape; bit 5 of startLine hides the cursor.
void setCursorShape(uint8_t startLine, uint8_t endLine);

// INT 10h function 02h on display page 0. Row 25 parks it off the screen.
void setCursorPosition(uint8_t column, uint8_t row);

// ---- Time and sound ------------------------------------------------------

// Returns after `ms` milliseconds. Interrupts stay enabled; keys typed
// meanwhile wait in the BIOS buffer.
void pause(uint16_t ms);

// The speaker sounds `hz` until speakerOff (timer channel 2, port 61h).
void speakerOn(uint16_t hz);
void speakerOff();

// ---- Keyboard interrupt --------------------------------------------------

// Port 60h: the byte of the current keyboard interrupt; reading leaves it.
uint8_t keyboardPort();

// Consume the current keystroke: port 61h bit 7 pulse, then end of
// interrupt (20h to port 20h) with interrupts disabled around it.
void acknowledgeKey();

// Call the handler found on INT 9 / INT 28h at installation, as an
// interrupt would (flags pushed, far call).
void callPreviousKeyboardHandler();
void callPreviousIdleHandler();

// The byte at the InDOS flag address is non-zero.
bool inDos();

void enableInterrupts();
void disableInterrupts();

// Saves the interrupted program's stack, loads ownStack, calls
// popUpOnOwnStack() (shell/pop_up.h), then puts the interrupted stack back.
// Interrupts are disabled while each stack pair changes.
void runOnOwnStack();

// ---- Installation --------------------------------------------------------

void recordOwnStack();           // ownStack = current stack
void recordInDosFlag();          // INT 21h function 34h
void hookKeyboardInterrupt();    // INT 21h 35h then 25h for INT 9
void hookIdleInterrupt();        // the same for INT 28h
void writeConsole(const char* text);  // standard output, in order
void restoreStartupVectors();    // vectors the start-up took, except x87's
// INT 21h function 31h, keeping the whole memory block. Does not return on
// a real machine; a test platform records the call and returns.
void stayResident();

}  // namespace platform
