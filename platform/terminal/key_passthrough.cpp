// Keys and output past numlet while the calculator is down.
#include "platform/terminal/key_passthrough.h"

#include "platform/terminal/legacy_keys.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {

void writeProgramOutput(const uint8_t* data, size_t count) {
    if (!host.keyboard.active()) {
        writeTerminal(std::string_view(reinterpret_cast<const char*>(data), count));
        return;
    }
    writeTerminal(host.keyboard.filter(data, count, host.toChild));
}

std::string inputForProgram(const Token& token) {
    if (!host.keyboard.active() || token.kind != TokenKind::key) return token.raw();
    KittyKey key;
    if (!parseKittyKey(token.bytes, token.length, key)) return token.raw();
    if (const uint32_t flags = host.keyboard.programFlags()) {
        // The terminal sends in the program's form; a release, or a lone
        // modifier, that those flags do not report was sent before they
        // took effect.
        const bool lone = key.final == 'u' && key.code >= 57441 && key.code <= 57454;
        if ((key.event == 3 && (flags & 2) == 0) || (lone && (flags & 8) == 0)) return "";
        return token.raw();
    }
    const TrackedModes& modes = host.tracker.modes();
    host.legacyKeys.setModes(modes.cursorKeys, modes.keypad);
    return host.legacyKeys.encode(key);
}

}  // namespace terminal
