// The in-memory platform's keyboard BIOS: the common PC BIOS, storing its
// words in the memory platform's key queue and its Num Lock flag.
#include "platform/memory/scan_bios.h"

#include "platform/common/keyboard_bios.h"
#include "platform/memory/memory_platform.h"

namespace scan {
namespace {

pc::KeyboardBios bios;

}  // namespace

void resetBios() { bios.reset(); }

void biosKeyboardInterrupt(uint8_t byte) {
    bool numLock = memory::numLockFlag();
    const uint16_t word = bios.take(byte, numLock);
    memory::setNumLock(numLock);
    if (word != 0 && memory::keysQueued() < size_t(pc::biosBufferKeys)) memory::pushKey(word);
}

}  // namespace scan
