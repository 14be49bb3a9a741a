// Hot key, clipboard and banner for the terminal numlet found.
#include "platform/terminal/key_setup.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal_host.h"
#include "shell/install.h"

namespace terminal {

void noteDeviceAttributes(const Token& answer) {
    // CSI ? n ; n ; ... c: look for a parameter 52 among them.
    uint32_t value = 0;
    bool digits = false;
    for (uint8_t i = 3; i < answer.length; ++i) {
        const uint8_t c = answer.bytes[i];
        if (c >= '0' && c <= '9') {
            value = value < 100000 ? value * 10 + (c - '0') : value;
            digits = true;
            continue;
        }
        if (digits && value == 52) host.attributes52 = true;
        value = 0;
        digits = false;
    }
}

void configureKeys() {
    host.decoder.setHotKey(effectiveHotKey(host.hotKey, host.kitty));
    // Num Lock is reported only while numlet's flags are on the terminal.
    if (host.kitty && !host.keyboard.active()) writeTerminal(host.keyboard.start());
    host.copyToClipboard = host.copy == CopyChoice::on ||
                           (host.copy == CopyChoice::automatic && (host.attributes52 || host.kitty));
}

void giveKeyboardBack(const std::string& modesOff) {
    const bool pushed = host.keyboard.active();
    writeTerminal(host.keyboard.popAlternate() + modesOff + host.keyboard.popMain());
    if (!pushed || host.terminalLost) return;
    writeTerminal("\x1b[c");
    // Byte by byte, so that nothing after the answer is taken from the shell.
    const int64_t deadline = nowMs() + 300;
    int matched = 0;   // of ESC [ ?, then parameters until 'c'
    for (int64_t left = 300; left > 0; left = deadline - nowMs()) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) return;
        uint8_t byte = 0;
        if (read(STDIN_FILENO, &byte, 1) != 1) return;
        if (matched == 3 && byte == 'c') return;
        if (matched == 3 && ((byte >= '0' && byte <= '9') || byte == ';')) continue;
        matched = byte == 0x1B ? 1 : (matched == 1 && byte == '[') ? 2 : (matched == 2 && byte == '?') ? 3 : 0;
    }
}

const char* consoleText(const char* text) {
    static std::string line;
    if (text != loadedMessage) return text;
    line = loadedLine(host.hotKey, host.kitty);
    return line.c_str();
}

}  // namespace terminal
