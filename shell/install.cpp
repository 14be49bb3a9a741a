// Installation: record what the resident part needs, hook INT 9 and INT 28h,
// print the banner, stay resident.
#include "shell/install.h"

#include "shell/platform.h"

const char bannerMessage[] = "Numlet Version 1.0 (c) 2026 The Numlet developers\n\n";
const char loadedMessage[] = "Numlet is loaded. Press Num Lock to activate.\n\n";

void install() {
    platform::recordOwnStack();
    platform::recordInDosFlag();
    // Hooked before the banner: from here on Num Lock can already pop up.
    platform::hookKeyboardInterrupt();
    platform::hookIdleInterrupt();
    platform::writeConsole(bannerMessage);
    platform::writeConsole(loadedMessage);
    platform::restoreStartupVectors();
    platform::stayResident();
}
