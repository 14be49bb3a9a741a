// numlet's command line: its options, the environment variable for the hot
// key, and the help text.
#pragma once

#include <string>

#include "platform/terminal/hot_key.h"

namespace terminal {

enum class CopyChoice : uint8_t { automatic, on, off };

struct CommandLine {
    int exitStatus = -1;      // >= 0: leave at once with it (help, version, errors)
    std::string output;       // for standard output (help)
    bool showVersion = false; // --version: the caller prints it
    std::string error;        // one line for standard error
    int commandIndex = 0;     // argv index of the command; argc for the shell
    HotKey hotKey;
    CopyChoice copy = CopyChoice::automatic;
};

// Options come before the command: --hot-key KEY (or --hot-key=KEY),
// --copy, --no-copy, --help, --version, and -- to end them. NUMLET_HOT_KEY
// (`hotKeyVariable`, null when unset) names the hot key unless --hot-key
// does. A bad option or key name gives exit status 2 and a one-line error.
CommandLine parseCommandLine(int argc, char** argv, const char* hotKeyVariable);

// The --help text.
const char* helpText();

}  // namespace terminal
