// Scripted keyboard interrupts for the in-memory platform (placeholder until
// the scan-code keyboard and its BIOS land).
#include "platform/memory/memory_platform.h"

void memoryKeyboardPoll() {}

namespace platform {
uint8_t keyboardPort() { return 0; }
void acknowledgeKey() {}
void callPreviousKeyboardHandler() {}
void callPreviousIdleHandler() {}
}  // namespace platform
