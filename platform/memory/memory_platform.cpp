// The in-memory platform's screen, BIOS key buffer, clock, speaker and
// installation record.
#include "platform/memory/memory_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "engine/calc_state.h"
#include "face/screen_copy.h"
#include "shell/pop_up.h"

namespace memory {
namespace {

uint8_t columnCount = 80;
uint8_t rowCount = 25;
uint8_t colour[maxScreenBytes];
uint8_t mono[maxScreenBytes];
uint8_t saveBuffer[saveBufferBytes];
std::deque<uint16_t> keyQueue;
// The BIOS buffer's head and tail words, as running counts of the keys
// taken and stored.
uint16_t keysTaken = 0;
uint16_t keysStored = 0;
bool numLock = false;
bool numLockOffWhenEmpty = false;
uint8_t mode = 3;
bool dosBusy = false;
bool interruptFlag = true;   // the CPU's IF: keyboard interrupts may arrive
platform::CursorInfo cursorModel{6, 7, 0, 0};
uint64_t nowMs = 0;
std::vector<ToneEvent> toneLog;
std::vector<std::string> calls;
std::string consoleText;
void (*pauseHook)(uint16_t ms) = nullptr;
void (*keysRanOutHook)() = nullptr;
uint32_t emptyPolls = 0;   // keyWaiting false in a row, with no Num Lock test
WindowSnapshot snapshot;
// Opening the window is read cursor, set shape, park below the last row;
// closing it starts with a set shape. Tracked call by call, so a program
// whose own cursor sits below the screen is not taken for the window.
enum class CursorStep : uint8_t { none, read, shaped };
CursorStep cursorStep = CursorStep::none;
bool windowUp = false;

// Every wait of the calculator tests Num Lock between its polls, so this many
// empty polls in a row without a test is a loop that could never be left.
constexpr uint32_t starvedPolls = 1000;

void defaultStarved() {
    std::fprintf(stderr, "numlet: the calculator waits for a key without watching Num Lock\n");
    std::exit(3);
}
void (*starved)() = defaultStarved;

}  // namespace

void reset(uint8_t columns, uint8_t rows) {
    columnCount = columns;
    rowCount = rows;
    std::memset(colour, 0, sizeof colour);
    std::memset(mono, 0, sizeof mono);
    std::memset(saveBuffer, 0, sizeof saveBuffer);
    keyQueue.clear();
    keysTaken = keysStored = 0;
    numLock = false;
    numLockOffWhenEmpty = false;
    mode = 3;
    dosBusy = false;
    interruptFlag = true;
    cursorModel = {6, 7, 0, 0};
    nowMs = 0;
    toneLog.clear();
    calls.clear();
    consoleText.clear();
    emptyPolls = 0;
    starved = defaultStarved;
    pauseHook = nullptr;
    keysRanOutHook = nullptr;
}

uint8_t* screen(uint16_t segment) { return segment == monoSegment ? mono : colour; }
uint32_t screenBytes() { return uint32_t(columnCount) * rowCount * 2; }

void pushKey(uint16_t biosWord) {
    keyQueue.push_back(biosWord);
    ++keysStored;
    emptyPolls = 0;
}
size_t keysQueued() { return keyQueue.size(); }
std::vector<uint16_t> waitingKeys() { return std::vector<uint16_t>(keyQueue.begin(), keyQueue.end()); }

void setNumLock(bool on) { numLock = on; }
bool numLockFlag() { return numLock; }
void setNumLockOffWhenEmpty(bool on) { numLockOffWhenEmpty = on; }
void setKeysRanOutHook(void (*hook)()) { keysRanOutHook = hook; }
void setVideoMode(uint8_t m) { mode = m; }
void setInDos(bool busy) { dosBusy = busy; }
bool interruptsEnabled() { return interruptFlag; }
platform::CursorInfo cursor() { return cursorModel; }
void setCursor(platform::CursorInfo c) { cursorModel = c; }
uint64_t clockMs() { return nowMs; }
const std::vector<ToneEvent>& tones() { return toneLog; }
const std::vector<std::string>& installLog() { return calls; }
const std::string& console() { return consoleText; }
void setPauseHook(void (*hook)(uint16_t ms)) { pauseHook = hook; }
const WindowSnapshot& windowSnapshot() { return snapshot; }

namespace {

void takeSnapshotIfWindowUp() {
    if (!windowUp) return;
    const uint8_t* active = screen(mode == 7 ? monoSegment : colourSegment);
    std::memcpy(snapshot.cells, active, screenBytes());
    snapshot.columns = columnCount;
    snapshot.rows = rowCount;
    snapshot.windowCol = calc.windowCol;
    snapshot.windowRow = calc.windowRow;
    snapshot.taken = true;
}

}  // namespace

void setStarvedHandler(void (*handler)()) { starved = handler ? handler : defaultStarved; }

}  // namespace memory

namespace platform {

using namespace memory;

bool keyWaiting() {
    memoryKeyboardPoll();
    if (!keyQueue.empty()) return true;
    if (++emptyPolls > starvedPolls) {
        emptyPolls = 0;
        starved();
    }
    return false;
}

uint16_t readKey() {
    memoryKeyboardPoll();
    if (keyQueue.empty()) {
        starved();
        return 0;
    }
    uint16_t word = keyQueue.front();
    keyQueue.pop_front();
    ++keysTaken;
    return word;
}

uint16_t keyBufferHead() { return keysTaken; }
uint16_t keyBufferTail() { return keysStored; }

bool numLockOn() {
    emptyPolls = 0;
    takeSnapshotIfWindowUp();
    if (numLock && numLockOffWhenEmpty && keyQueue.empty()) {
        numLock = false;
        if (keysRanOutHook != nullptr) keysRanOutHook();
    }
    return numLock;
}

uint8_t videoMode() { return mode; }
uint8_t screenColumns() { return columnCount; }
uint8_t screenRows() { return rowCount; }

uint8_t videoRead(uint16_t segment, uint32_t offset) {
    return offset < maxScreenBytes ? screen(segment)[offset] : 0;
}
void videoWrite(uint16_t segment, uint32_t offset, uint8_t value) {
    if (offset < maxScreenBytes) screen(segment)[offset] = value;
}
uint8_t* saveBufferArea() { return memory::saveBuffer; }

CursorInfo readCursor() {
    cursorStep = CursorStep::read;
    return cursorModel;
}
void setCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStep = cursorStep == CursorStep::read ? CursorStep::shaped : CursorStep::none;
    windowUp = false;
    cursorModel.startLine = startLine;
    cursorModel.endLine = endLine;
}
void setCursorPosition(uint8_t column, uint8_t row) {
    windowUp = cursorStep == CursorStep::shaped && row >= rowCount;
    cursorStep = CursorStep::none;
    cursorModel.column = column;
    cursorModel.row = row;
}

void pause(uint16_t ms) {
    if (pauseHook != nullptr) pauseHook(ms);
    // Time passes at once, but keyboard interrupts due meanwhile still come.
    nowMs += ms;
    memoryKeyboardPoll();
}

void speakerOn(uint16_t hz) { toneLog.push_back({nowMs, hz}); }
void speakerOff() { toneLog.push_back({nowMs, 0}); }

bool inDos() { return dosBusy; }
void enableInterrupts() { interruptFlag = true; }
void disableInterrupts() { interruptFlag = false; }
void runOnOwnStack() { popUpOnOwnStack(); }

void recordOwnStack() { calls.push_back("recordOwnStack"); }
void recordInDosFlag() { calls.push_back("recordInDosFlag"); }
void hookKeyboardInterrupt() { calls.push_back("hookKeyboardInterrupt"); }
void hookIdleInterrupt() { calls.push_back("hookIdleInterrupt"); }
void writeConsole(const char* text) {
    calls.push_back("writeConsole");
    consoleText += text;
}
void restoreStartupVectors() { calls.push_back("restoreStartupVectors"); }
void stayResident() { calls.push_back("stayResident"); }

}  // namespace platform
