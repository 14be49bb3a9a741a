// One key script through the calculator core on the scripted platform; the
// same code runs in the DOS corpus runner and in its host twin.
#include "platform/dos/test_programs/script_runner.h"

#include "engine/calc_state.h"
#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "platform/dos/test_programs/scripted_platform.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void popUpWith(const uint16_t* keys, unsigned count) {
    scripted::load(keys, count);
    initVideo();
    mainLoop();
}

}  // namespace

void runScript(const char* line) {
    resetCalcState();
    scripted::clearDisplay();
    uint16_t keys[scripted::maxKeys];
    unsigned count = 0;
    for (const char* p = line;;) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        if (*p == 'P') {
            popUpWith(keys, count);
            count = 0;
            ++p;
            continue;
        }
        uint16_t code = 0;
        for (int d; (d = hexValue(*p)) >= 0; ++p) code = uint16_t(code << 4 | d);
        while (*p != ' ' && *p != '\0') ++p;   // skips anything malformed
        if (count < scripted::maxKeys) keys[count++] = code;
    }
    popUpWith(keys, count);
}
