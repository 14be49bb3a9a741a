// The program's entry after the start-up code: the command line, the check
// for a resident copy, calibration, then installation. Transient.
#include "platform/dos/dos_platform.h"
#include "platform/dos/install/command_line.h"
#include "platform/dos/install/resident_copy.h"
#include "platform/dos/interrupt_entry.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/resident_record.h"
#include "platform/dos/runtime/startup/dos_program.h"
#include "shell/install.h"
#include "shell/platform.h"

namespace {

// Exit codes: 0 done, 1 refused (loaded already, not loaded, cannot
// unload), 2 a bad command line.
constexpr uint8_t exitRefused = 1;
constexpr uint8_t exitBadCommandLine = 2;

const char usageText[] =
    "Numlet 1.0, a resident pop-up RPN scientific calculator.\n"
    "\n"
    "NUMLET      loads it: Num Lock then pops it up over any text screen\n"
    "NUMLET /U   unloads it\n"
    "NUMLET /?   shows this text\n"
    "\n"
    "Keys: the number pad, or the same keys on the main keyboard; [ or Ins:\n"
    "page 1 for one key, ] or Del: page 2. Hold I J K M or an arrow to move\n"
    "the window; a s w z or Home End PgUp PgDn jump it to an edge. Num Lock\n"
    "again takes it down and leaves the screen as it was.\n"
    "SET 87=N: software arithmetic, SET 87=Y: the coprocessor (NUMLET.COM);\n"
    "NUMLET87.COM requires a coprocessor.\n";
const char alreadyLoadedText[] = "Numlet is already loaded: Num Lock pops it up, NUMLET /U unloads it.\n";
const char noNumberText[] = "Numlet cannot be loaded: no INT 2Fh function number from C0h to FFh is free.\n";
const char unloadedText[] = "Numlet is unloaded.\n";
const char notLoadedText[] = "Numlet is not loaded.\n";
const char memoryNotFreedText[] = "Numlet is unloaded, but DOS did not free all of its memory.\n";

// Fills the unused part of the stack (both its uses) with a pattern, so that how deep
// they were ever used can be read from memory later (tests and bench/).
void paintStacks() {
    uint8_t* below;
    asm volatile("movl %%esp, %0" : "=r"(below));
    below -= 64;   // this function's own frame and the calls to come
    for (uint8_t* p = reinterpret_cast<uint8_t*>(__stack_bottom); p < below; ++p)
        *p = stackPaint;
}

// Appends `text` at `end`, within `limit`; returns the new end.
char* append(char* end, const char* limit, const char* text) {
    while (*text != '\0' && end < limit) *end++ = *text++;
    *end = '\0';
    return end;
}

[[noreturn]] void finish(const char* text, uint8_t code) {
    platform::writeConsole(text);
    dosExit(code);
}

[[noreturn]] void unload() {
    const Unload done = unloadResidentCopy(searchMultiplex());
    switch (done.result) {
    case UnloadResult::unloaded: finish(unloadedText, 0);
    case UnloadResult::notLoaded: finish(notLoadedText, exitRefused);
    case UnloadResult::memoryNotFreed: finish(memoryNotFreedText, exitRefused);
    case UnloadResult::vectorTaken: break;
    }
    const char vector[] = {"0123456789ABCDEF"[done.vector >> 4], "0123456789ABCDEF"[done.vector & 15], 0};
    char text[96];
    char* end = append(text, text + sizeof text - 1, "Numlet cannot be unloaded: a program loaded after it has taken INT ");
    end = append(end, text + sizeof text - 1, vector);
    append(end, text + sizeof text - 1, "h.\n");
    finish(text, exitRefused);
}

}  // namespace

extern "C" void dosMain() {
    programSegment = pc::programSegment();
    freeStackTop = (uint32_t(reinterpret_cast<uintptr_t>(__stack_bottom)) + interruptStackSize) & ~3u;
    paintStacks();
    const CommandLine line = readCommandLine();
    if (line.request == Request::usage) finish(usageText, 0);
    if (line.request == Request::unload) unload();
    if (line.request == Request::badSwitch) {
        char text[96];
        char* end = append(text, text + sizeof text - 1, "Numlet: unknown switch ");
        end = append(end, text + sizeof text - 1, line.word);
        append(end, text + sizeof text - 1, " (NUMLET /? lists the switches).\n");
        finish(text, exitBadCommandLine);
    }
    const MultiplexSearch search = searchMultiplex();
    if (search.copySegment != 0) finish(alreadyLoadedText, exitRefused);
    if (search.freeNumber == 0) finish(noNumberText, exitRefused);
    calibrateDelay();
    // Answering before the other vectors are taken: from then on a second
    // copy finds this one.
    multiplexNumber = search.freeNumber;
    hookVector(2, multiplexEntry);
    install();
}
