// CORPUS.COM / CORPUS87.COM: runs key scripts through the calculator core
// as built for DOS and writes the display each one ends with.
//
// CORPUS.IN holds one script a line: hexadecimal key codes (BIOS words, as
// numlet-script takes them) separated by blanks, and P for "Num Lock off and
// on again". CORPUS.OUT gets one line a script: |display|, followed by
// " STARVED" when the calculator waited for a key the script did not hold.
// CORPUS.TRL gets one line a script: every display shown as a key was
// taken, each followed by '|'.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/script_runner.h"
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

char line[1200];

}  // namespace

extern "C" void dosMain() {
    input = testdos::openFile("CORPUS.IN");
    const int output = testdos::createFile("CORPUS.OUT");
    const int trail = testdos::createFile("CORPUS.TRL");
    if (input < 0 || output < 0 || trail < 0) dosExit(2);
    while (readLine(line, sizeof line)) {
        runScript(line);
        dosWrite(output, "|", 1);
        dosWrite(output, scripted::lastDisplay(), 17);
        if (scripted::starved()) dosWrite(output, "| STARVED\r\n", 11);
        else dosWrite(output, "|\r\n", 3);
        for (unsigned i = 0; i < scripted::trailLength(); ++i) {
            dosWrite(trail, scripted::trail() + i * 17, 17);
            dosWrite(trail, "|", 1);
        }
        dosWrite(trail, "\r\n", 2);
    }
    testdos::closeFile(trail);
    testdos::closeFile(output);
    testdos::closeFile(input);
}
