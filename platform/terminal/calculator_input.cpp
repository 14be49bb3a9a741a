// Tab, pastes and clicks while the calculator is up.
#include "platform/terminal/calculator_input.h"

#include <cstdio>

#include "engine/calc_state.h"
#include "face/face_tables.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {
namespace {

constexpr uint8_t scanTab = 0x0F;
constexpr uint8_t scanEnter = 0x1C;

// Press and release of one key, as typing it would give them.
void queueKey(PcKey key, bool hotKey) {
    Token token;
    token.kind = TokenKind::key;
    token.key = key;
    token.hotKey = hotKey;
    ScanGroup groups[2];
    const int n = host.encoder.encodeTyped(token, groups);
    for (int i = 0; i < n; ++i) host.scans.push_back(groups[i]);
}

void queueCharacter(char c) {
    if (c == '\r' || c == '\n') queueKey({scanEnter, false, false}, false);
    else queueKey(keyForCharacter(uint8_t(c)), false);
}

bool isPasteKey(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == '*' || c == '/'; }

Taken pasted(const Token& token) {
    const std::string text = token.raw();
    if (text == "\x1b[200~" || text == "\x1b[201~") {
        host.pasteAfterReturn = false;
        return Taken::yes;
    }
    for (char c : text) {
        // A line end typed as Enter, CR LF as one.
        const bool lineEnd = c == '\r' || c == '\n';
        if (lineEnd && !(c == '\n' && host.pasteAfterReturn)) queueCharacter('\r');
        else if (isPasteKey(c)) queueCharacter(c);
        host.pasteAfterReturn = c == '\r';
    }
    return Taken::yes;
}

// KeyIndex to the key a click presses: 1 is OFF.
char characterOfKey(int index) {
    static const char keys[] = " \0/*-+0123456789\r.";
    return index > 1 && index < int(sizeof keys) - 1 ? keys[index] : 0;
}

Taken clicked(const Token& token) {
    // SGR form: CSI < button ; column ; row M (press) or m (release).
    unsigned button = 0, column = 0, row = 0;
    char final = 0;
    const std::string text = token.raw();
    if (std::sscanf(text.c_str(), "\x1b[<%u;%u;%u%c", &button, &column, &row, &final) != 4 || final != 'M')
        return Taken::yes;
    if ((button & ~uint32_t(4 | 8 | 16)) != 0 || column == 0 || row == 0) return Taken::yes;   // left press only
    const int index = keyIndexAt(int(column) - 1 - calc.windowCol, int(row) - 1 - calc.windowRow);
    if (index == 1) {
        queueKey({scanNumLock, false, false}, true);
        return Taken::closes;
    }
    if (const char c = characterOfKey(index)) queueCharacter(c);
    return Taken::yes;
}

}  // namespace

int keyIndexAt(int column, int row) {
    for (int i = 1; i < keyCount; ++i) {
        const int width = i == 6 ? 7 : 3;            // '0' is two keys wide
        const int height = i == 5 || i == 16 ? 3 : 1;   // '+' and Enter are tall
        if (column >= keyColumn[i] && column < keyColumn[i] + width && row >= keyRow[i] && row < keyRow[i] + height)
            return i;
    }
    return 0;
}

Taken calculatorInput(const Token& token) {
    if (token.kind == TokenKind::paste) return pasted(token);
    if (token.kind == TokenKind::mouse) return clicked(token);
    if (token.kind != TokenKind::key || token.key.scan != scanTab || token.key.extended || token.key.shift ||
        token.modified)
        return Taken::no;
    if (token.action != KeyAction::press) return Taken::yes;
    queueKey({scanNumLock, false, false}, true);
    host.typeResult = true;
    return Taken::closes;
}

std::string mouseForCalculator() { return "\x1b[?1005l\x1b[?1015l\x1b[?1000h\x1b[?1006h"; }

std::string mouseForProgram() {
    // Bits of TrackedModes::mouse, in its order: 9, 1000, 1001, 1002, 1003,
    // 1005, 1006, 1015.
    static const int modes[] = {9, 1000, 1001, 1002, 1003, 1005, 1006, 1015};
    std::string out = "\x1b[?1000l\x1b[?1006l";
    for (int i = 0; i < 8; ++i) {
        if ((host.tracker.modes().mouse & (1u << i)) == 0) continue;
        out += "\x1b[?" + std::to_string(modes[i]) + "h";
    }
    return out;
}

}  // namespace terminal
