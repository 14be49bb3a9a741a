// A program whose layout needs about 45 KB: run with less memory free, it
// must not start (DOS refuses the file, or the start-up refuses the block)
// instead of placing its stack outside the block DOS gave it.
#include "platform/dos/runtime/startup/dos_program.h"

namespace {

volatile char large[40000];

}  // namespace

void dosMain()
{
    large[sizeof large - 1] = 1;
    dosWrite(1, "ran\r\n", 5);
    dosExit(0);
}
