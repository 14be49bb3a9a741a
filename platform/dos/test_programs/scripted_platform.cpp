// Platform operations of the corpus runner (see scripted_platform.h).
#include "platform/dos/test_programs/scripted_platform.h"

#include "engine/calc_state.h"
#include "face/text_screen.h"
#include "shell/platform.h"
#include "shell/pop_up.h"

namespace scripted {
namespace {

uint16_t queue[maxKeys];
unsigned queued = 0;
unsigned taken = 0;
bool numLock = false;
bool hungry = false;
unsigned emptyPolls = 0;
char display[18];
char trailText[maxTrail * 17];
unsigned trailCount = 0;

// A poll loop with nothing left to arrive: the script ended mid-prompt.
constexpr unsigned starvedPolls = 1000;

void readDisplay(char* out) {
    for (unsigned i = 0; i < 17; ++i) {
        const uint32_t column = calc.windowCol + 2u + i;
        const uint32_t row = calc.windowRow + 2u;
        out[i] = char(platform::videoRead(videoBase, row * 160 + column * 2));
    }
}

void captureDisplay() {
    readDisplay(display);
    display[17] = '\0';
}

// The display as a key is taken, when it differs from the entry before.
void addToTrail() {
    char now[17];
    readDisplay(now);
    if (trailCount > 0) {
        const char* last = trailText + (trailCount - 1) * 17;
        bool same = true;
        for (unsigned i = 0; i < 17; ++i) same = same && last[i] == now[i];
        if (same) return;
    }
    if (trailCount == maxTrail) return;
    for (unsigned i = 0; i < 17; ++i) trailText[trailCount * 17 + i] = now[i];
    ++trailCount;
}

}  // namespace

void load(const uint16_t* keys, unsigned count) {
    queued = count < maxKeys ? count : maxKeys;
    for (unsigned i = 0; i < queued; ++i) queue[i] = keys[i];
    taken = 0;
    numLock = true;
    emptyPolls = 0;
}

const char* lastDisplay() { return display; }

void clearDisplay() {
    for (unsigned i = 0; i < 17; ++i) display[i] = ' ';
    display[17] = '\0';
    hungry = false;
    trailCount = 0;
}

const char* trail() { return trailText; }
unsigned trailLength() { return trailCount; }

bool starved() { return hungry; }

}  // namespace scripted

namespace platform {

using namespace scripted;

bool keyWaiting() {
    if (taken < queued) return true;
    if (++emptyPolls > starvedPolls) {
        // Stands in for a key, so the loop ends; the run is reported as bad.
        hungry = true;
        numLock = false;
        return true;
    }
    return false;
}

uint16_t readKey() {
    addToTrail();
    if (taken < queued) return queue[taken++];
    hungry = true;
    numLock = false;
    return 0x011B;  // Escape: a key every prompt gives up on
}

uint16_t keyBufferHead() { return uint16_t(taken); }
uint16_t keyBufferTail() { return uint16_t(queued); }

bool numLockOn() {
    emptyPolls = 0;
    if (taken >= queued) numLock = false;
    if (!numLock) captureDisplay();
    return numLock;
}

void pause(uint16_t) {}
void speakerOn(uint16_t) {}
void speakerOff() {}

uint8_t keyboardPort() { return 0; }
void acknowledgeKey() {}
void callPreviousKeyboardHandler() {}
void callPreviousIdleHandler() {}
bool inDos() { return false; }
void enableInterrupts() {}
void disableInterrupts() {}
void runOnOwnStack() { popUpOnOwnStack(); }

void recordOwnStack() {}
void recordInDosFlag() {}
void hookKeyboardInterrupt() {}
void hookIdleInterrupt() {}
void writeConsole(const char*) {}
void restoreStartupVectors() {}
void stayResident() {}

}  // namespace platform
