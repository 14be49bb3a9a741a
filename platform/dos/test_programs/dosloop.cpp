// DOSLOOP.COM: a program that is inside DOS most of the time. It writes
// "DOSLOOP 0000" up to "DOSLOOP 1999", one line each, to standard output
// through INT 21h function 40h, then "DOSLOOP done" and ends. A pop-up
// asked for meanwhile must wait until DOS is free and leave every line.
#include "platform/dos/runtime/startup/dos_program.h"
#include "platform/dos/test_programs/test_dos.h"

extern "C" void dosMain() {
    char line[] = "DOSLOOP 0000\r\n";
    for (unsigned n = 0; n < 2000; ++n) {
        unsigned v = n;
        for (int i = 11; i >= 8; --i, v /= 10) line[i] = char('0' + v % 10);
        dosWrite(1, line, sizeof line - 1);
    }
    static const char done[] = "DOSLOOP done\r\n";
    dosWrite(1, done, sizeof done - 1);
}
