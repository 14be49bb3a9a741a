// Scripted keyboard interrupts for the in-memory platform, and the small BIOS
// behind them: scan codes to INT 16h words, Shift, Caps Lock and Num Lock.
#include "platform/memory/scan_keyboard.h"

#include <cctype>
#include <cstring>

#include "platform/memory/memory_platform.h"
#include "shell/handlers.h"

namespace scan {
namespace {

// ---- BIOS tables ---------------------------------------------------------

// Main-keyboard keys that give a character (US layout, scan code set 1).
struct CharKey {
    uint8_t scanCode;
    char normal;
    char shifted;
};

constexpr CharKey charKeys[] = {
    {0x01, 0x1B, 0x1B},  // Esc
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x0E, 0x08, 0x08},  // Backspace
    {0x0F, 0x09, 0x00},  // Tab; Shift+Tab gives 0F00h
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1C, 0x0D, 0x0D},  // Enter
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
    {0x37, '*', '*'},    // number-pad *
    {0x39, ' ', ' '},    // Space
    {0x4A, '-', '-'},    // number-pad -
    {0x4E, '+', '+'},    // number-pad +
};

// Number-pad keys that follow Num Lock: the digit with Num Lock on (and no
// Shift), else the cursor key's scan-only code.
struct PadKey {
    uint8_t scanCode;
    char digit;
    bool hasCursorKey;
};

constexpr PadKey padKeys[] = {
    {0x47, '7', true},   // Home
    {0x48, '8', true},   // Up
    {0x49, '9', true},   // PgUp
    {0x4B, '4', true},   // Left
    {0x4C, '5', false},  // centre: nothing without Num Lock
    {0x4D, '6', true},   // Right
    {0x4F, '1', true},   // End
    {0x50, '2', true},   // Down
    {0x51, '3', true},   // PgDn
    {0x52, '0', true},   // Insert
    {0x53, '.', true},   // Delete
};

// Grey keys after E0h, whatever Num Lock and Shift say (INT 16h function
// 00h gives them the codes of their number-pad twins).
struct GreyKey {
    uint8_t scanCode;
    uint16_t word;
};

constexpr GreyKey greyKeys[] = {
    {0x1C, 0x1C0D},  // grey Enter
    {0x35, 0x352F},  // grey /
    {0x47, 0x4700},  // Home
    {0x48, 0x4800},  // Up
    {0x49, 0x4900},  // PgUp
    {0x4B, 0x4B00},  // Left
    {0x4D, 0x4D00},  // Right
    {0x4F, 0x4F00},  // End
    {0x50, 0x5000},  // Down
    {0x51, 0x5100},  // PgDn
    {0x52, 0x5200},  // Insert
    {0x53, 0x5300},  // Delete
};

constexpr uint8_t leftShift = 0x2A;
constexpr uint8_t rightShift = 0x36;
constexpr uint8_t capsLockKey = 0x3A;
constexpr uint8_t numLockKey = 0x45;
constexpr uint8_t releaseBit = 0x80;
constexpr uint8_t extendedPrefix = 0xE0;
constexpr uint8_t pausePrefix = 0xE1;
constexpr size_t biosBufferKeys = 15;   // the PC's 32-byte ring holds 15

// ---- BIOS state ----------------------------------------------------------

struct BiosState {
    bool leftShiftDown = false;
    bool rightShiftDown = false;
    bool capsLock = false;
    bool capsLockDown = false;   // typematic repeats do not toggle
    bool numLockDown = false;
    bool afterPrefix = false;
    uint8_t pauseBytesLeft = 0;  // E1h starts the Pause key's 2-byte tail
};

BiosState bios;

bool shifted() { return bios.leftShiftDown || bios.rightShiftDown; }

void storeKey(uint16_t word) {
    if (memory::keysQueued() < biosBufferKeys) memory::pushKey(word);
}

template <typename Row, size_t N>
const Row* findRow(const Row (&rows)[N], uint8_t scanCode) {
    for (const Row& row : rows)
        if (row.scanCode == scanCode) return &row;
    return nullptr;
}

void toggleOnMake(bool& flagDown, bool release, bool& state) {
    if (release) {
        flagDown = false;
    } else if (!flagDown) {
        flagDown = true;
        state = !state;
    }
}

void numLockKeyEvent(bool release) {
    bool on = platform::numLockOn();
    toggleOnMake(bios.numLockDown, release, on);
    memory::setNumLock(on);
}

void greyKeyEvent(uint8_t byte) {
    if ((byte & releaseBit) != 0) return;
    // E0 2A / E0 36 are the keyboard's fake shifts around grey keys: ignored.
    if (const GreyKey* grey = findRow(greyKeys, byte)) storeKey(grey->word);
}

void padKeyEvent(const PadKey& pad) {
    const bool digits = platform::numLockOn() != shifted();
    if (digits)
        storeKey(uint16_t(pad.scanCode << 8 | uint8_t(pad.digit)));
    else if (pad.hasCursorKey)
        storeKey(uint16_t(pad.scanCode << 8));
}

void charKeyEvent(const CharKey& key) {
    bool upper = shifted();
    if (std::isalpha(static_cast<unsigned char>(key.normal))) upper = upper != bios.capsLock;
    const char c = upper ? key.shifted : key.normal;
    storeKey(uint16_t(key.scanCode << 8 | uint8_t(c)));
}

void plainKeyEvent(uint8_t byte) {
    const bool release = (byte & releaseBit) != 0;
    const uint8_t code = byte & uint8_t(~releaseBit);
    if (code == leftShift) { bios.leftShiftDown = !release; return; }
    if (code == rightShift) { bios.rightShiftDown = !release; return; }
    if (code == numLockKey) { numLockKeyEvent(release); return; }
    if (code == capsLockKey) { toggleOnMake(bios.capsLockDown, release, bios.capsLock); return; }
    if (release) return;
    if (const PadKey* pad = findRow(padKeys, code)) { padKeyEvent(*pad); return; }
    if (const CharKey* key = findRow(charKeys, code)) charKeyEvent(*key);
    // Ctrl, Alt, function keys and the rest give nothing here.
}

// The previous INT 9 handler: one byte from port 60h.
void biosKeyboardInterrupt(uint8_t byte) {
    if (bios.pauseBytesLeft > 0) {
        --bios.pauseBytesLeft;
        return;
    }
    if (byte == pausePrefix) {
        bios.pauseBytesLeft = 2;
        bios.afterPrefix = false;
        return;
    }
    if (byte == extendedPrefix) {
        bios.afterPrefix = true;
        return;
    }
    const bool grey = bios.afterPrefix;
    bios.afterPrefix = false;
    if (grey)
        greyKeyEvent(byte);
    else
        plainKeyEvent(byte);
}

// ---- The script and the interrupts ---------------------------------------

std::vector<Item> script;
size_t cursor = 0;
bool scriptSet = false;
bool ranOut = false;
bool runOutHandled = false;   // reset by every interrupt from outside
bool polling = false;
unsigned blockedPolls = 0;   // polls in a row with interrupts off
bool stalled = false;

std::vector<ByteRecord> records;
size_t currentRecord = 0;
uint8_t portByte = 0;
unsigned idleChained = 0;

bool parseHexByte(const char* token, uint8_t& value) {
    const size_t length = std::strlen(token);
    if (length < 1 || length > 2) return false;
    unsigned result = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (!std::isxdigit(c)) return false;
        result = result * 16 + unsigned(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    value = uint8_t(result);
    return true;
}

bool parseDecimalByte(const char* digits, uint8_t& value) {
    const size_t length = std::strlen(digits);
    if (length < 1 || length > 3) return false;
    unsigned result = 0;
    for (size_t i = 0; i < length; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
        result = result * 10 + unsigned(digits[i] - '0');
    }
    if (result > 255) return false;
    value = uint8_t(result);
    return true;
}

// A calculator that polls with interrupts off would wait for ever on a PC.
// Here it is stopped after a while, with Num Lock off, and reported.
void noteBlockedPoll() {
    constexpr unsigned giveUpAfter = 1000;
    if (++blockedPolls < giveUpAfter) return;
    blockedPolls = 0;
    stalled = true;
    memory::setNumLock(false);
}

// The interrupt entry clears the interrupt flag; the return puts it back.
void callAsInterrupt(void (*handler)()) {
    const bool wasEnabled = memory::interruptsEnabled();
    platform::disableInterrupts();
    handler();
    if (wasEnabled) platform::enableInterrupts(); else platform::disableInterrupts();
}

// The main loop parks the cursor below the last row while the window is up.
bool windowUp() { return memory::cursor().row >= platform::screenRows(); }

// Script items due at a poll: up to and including the next `pass`.
void deliverDueItems() {
    while (cursor < script.size()) {
        const Item item = script[cursor++];
        switch (item.kind) {
            case Item::pass: return;
            case Item::byte: deliverByte(item.value); break;
            // Nothing is pending while a pop-up runs: the call only chains.
            case Item::idle: idleCall(); break;
            case Item::inDosOn: memory::setInDos(true); break;
            case Item::inDosOff: memory::setInDos(false); break;
            case Item::videoMode: memory::setVideoMode(item.value); break;
        }
    }
    // Once per stretch without bytes: reading Num Lock at every poll would
    // hide a calculator that polls for ever without testing it.
    if (runOutHandled || !windowUp()) return;
    runOutHandled = true;
    if (platform::numLockOn()) ranOut = true;
    memory::setNumLock(false);
}

}  // namespace

bool parseToken(const char* token, Item& item) {
    uint8_t value = 0;
    if (std::strcmp(token, "pass") == 0) item = {Item::pass, 0};
    else if (std::strcmp(token, "idle") == 0) item = {Item::idle, 0};
    else if (std::strcmp(token, "indos=1") == 0) item = {Item::inDosOn, 0};
    else if (std::strcmp(token, "indos=0") == 0) item = {Item::inDosOff, 0};
    else if (std::strncmp(token, "mode=", 5) == 0 && parseDecimalByte(token + 5, value))
        item = {Item::videoMode, value};
    else if (parseHexByte(token, value)) item = {Item::byte, value};
    else return false;
    return true;
}

void reset() {
    bios = BiosState{};
    script.clear();
    cursor = 0;
    scriptSet = false;
    ranOut = false;
    runOutHandled = false;
    polling = false;
    blockedPolls = 0;
    stalled = false;
    records.clear();
    currentRecord = 0;
    portByte = 0;
    idleChained = 0;
}

void setScript(const std::vector<Item>& items) {
    script = items;
    cursor = 0;
    scriptSet = true;
    ranOut = false;
    runOutHandled = false;
}

bool setScript(const char* text) {
    std::vector<Item> items;
    char token[32];
    size_t length = 0;
    for (const char* p = text;; ++p) {
        if (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) {
            if (length + 1 >= sizeof token) return setScript(std::vector<Item>{}), false;
            token[length++] = *p;
            continue;
        }
        if (length > 0) {
            token[length] = '\0';
            Item item;
            if (!parseToken(token, item)) return setScript(std::vector<Item>{}), false;
            items.push_back(item);
            length = 0;
        }
        if (*p == '\0') break;
    }
    setScript(items);
    return true;
}

void run() {
    while (cursor < script.size()) {
        const Item item = script[cursor++];
        switch (item.kind) {
            case Item::byte: deliverByte(item.value); break;
            case Item::idle: idleCall(); break;
            case Item::inDosOn: memory::setInDos(true); break;
            case Item::inDosOff: memory::setInDos(false); break;
            case Item::videoMode: memory::setVideoMode(item.value); break;
            case Item::pass: break;
        }
    }
}

void deliverByte(uint8_t byte) {
    // A nested interrupt has its own port byte and record; put the
    // interrupted one's back afterwards.
    if (!polling) runOutHandled = false;   // the byte may turn Num Lock on
    const uint8_t outerByte = portByte;
    const size_t outerRecord = currentRecord;
    portByte = byte;
    currentRecord = records.size();
    records.push_back({byte, false, false});
    callAsInterrupt(keyboardHandler);
    portByte = outerByte;
    currentRecord = outerRecord;
}

void idleCall() {
    if (!polling) runOutHandled = false;
    callAsInterrupt(idleHandler);
}

const std::vector<ByteRecord>& deliveries() { return records; }

std::vector<uint8_t> consumedBytes() {
    std::vector<uint8_t> bytes;
    for (const ByteRecord& record : records)
        if (!record.passed) bytes.push_back(record.byte);
    return bytes;
}

unsigned previousIdleCalls() { return idleChained; }

bool scriptRanOut() { return ranOut; }

bool pollsStalled() { return stalled; }

}  // namespace scan

void memoryKeyboardPoll() {
    using namespace scan;
    // Bytes come once the calculator has taken the keys before them, and
    // only while the processor takes interrupts.
    if (!scriptSet || polling || memory::keysQueued() != 0) return;
    if (!memory::interruptsEnabled()) {
        noteBlockedPoll();
        return;
    }
    blockedPolls = 0;
    polling = true;
    deliverDueItems();
    polling = false;
}

namespace platform {

uint8_t keyboardPort() { return scan::portByte; }

// Both are only reached from deliverByte, which made the current record;
// the test keeps a stray direct call of keyboardHandler from writing past it.
void acknowledgeKey() {
    if (scan::currentRecord < scan::records.size()) scan::records[scan::currentRecord].consumed = true;
}

void callPreviousKeyboardHandler() {
    if (scan::currentRecord < scan::records.size()) scan::records[scan::currentRecord].passed = true;
    scan::biosKeyboardInterrupt(scan::portByte);
}

void callPreviousIdleHandler() { ++scan::idleChained; }

}  // namespace platform
