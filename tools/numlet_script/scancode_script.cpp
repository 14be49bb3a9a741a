// Placeholder until the scan-code path lands.
#include "tools/numlet_script/scancode_script.h"

#include <cstdio>

int runScancodeScript(int, char**, bool) {
    std::fprintf(stderr, "numlet-script: --scancodes is not built yet\n");
    return 2;
}
