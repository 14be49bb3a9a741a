// Scripted keyboard interrupts for the in-memory platform: the byte script,
// its delivery through keyboardHandler, and what became of each byte.
#include "platform/memory/scan_keyboard.h"

#include <cctype>
#include <cstring>

#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_bios.h"
#include "shell/handlers.h"

namespace scan {
namespace {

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

// One script item, now; `pass` does nothing by itself.
void perform(const Item& item) {
    switch (item.kind) {
        case Item::byte: deliverByte(item.value); break;
        case Item::idle: idleCall(); break;
        case Item::inDosOn: memory::setInDos(true); break;
        case Item::inDosOff: memory::setInDos(false); break;
        case Item::videoMode: memory::setVideoMode(item.value); break;
        case Item::pass: break;
    }
}

// Script items due at a poll: up to and including the next `pass`. An idle
// call among them finds nothing pending while a pop-up runs: it only chains.
void deliverDueItems() {
    while (cursor < script.size()) {
        const Item item = script[cursor++];
        if (item.kind == Item::pass) return;
        perform(item);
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
    resetBios();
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
    while (runNext()) {
    }
}

bool runNext() {
    if (cursor >= script.size()) return false;
    perform(script[cursor++]);
    return true;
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
