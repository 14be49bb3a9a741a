// CORPUS.COM / CORPUS87.COM: runs key scripts through the calculator core
// as built for DOS and writes the display each one ends with.
//
// CORPUS.IN holds one script a line: hexadecimal key codes (BIOS words, as
// numlet-script takes them) separated by blanks, and P for "Num Lock off and
// on again". CORPUS.OUT gets one line a script: |display|, followed by
// " STARVED" when the calculator waited for a key the script did not hold.
#include "engine/calc_state.h"
#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/scripted_platform.h"
#include "platform/dos/test_programs/test_dos.h"

namespace {

// Buffered reading of CORPUS.IN, a line at a time.
char buffer[1024];
int bufferLength = 0;
int bufferAt = 0;
int input = -1;

int nextChar() {
    if (bufferAt == bufferLength) {
        bufferLength = testdos::readFile(input, buffer, sizeof buffer);
        bufferAt = 0;
        if (bufferLength <= 0) return -1;
    }
    return uint8_t(buffer[bufferAt++]);
}

// One line into `line` (without its end); false at the end of the file.
bool readLine(char* line, unsigned size) {
    unsigned n = 0;
    int c = nextChar();
    if (c < 0) return false;
    for (; c >= 0 && c != '\n'; c = nextChar())
        if (c != '\r' && n + 1 < size) line[n++] = char(c);
    line[n] = '\0';
    return true;
}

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

// Runs one script line: pop-ups separated by P.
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

char line[1200];

}  // namespace

extern "C" void dosMain() {
    input = testdos::openFile("CORPUS.IN");
    const int output = testdos::createFile("CORPUS.OUT");
    if (input < 0 || output < 0) dosExit(2);
    while (readLine(line, sizeof line)) {
        runScript(line);
        testdos::writeFile(output, "|", 1);
        testdos::writeFile(output, scripted::lastDisplay(), 17);
        if (scripted::starved()) testdos::writeFile(output, "| STARVED\r\n", 11);
        else testdos::writeFile(output, "|\r\n", 3);
    }
    testdos::closeFile(output);
    testdos::closeFile(input);
}
