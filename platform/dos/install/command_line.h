// The program's command line: no switch, /? or /U.
#pragma once

#include <cstdint>

enum class Request : uint8_t { install, usage, unload, badSwitch };

struct CommandLine {
    Request request;
    // For badSwitch: the first word not understood, printable, at most
    // 15 characters and a terminator.
    char word[16];
};

// Reads the command tail of the program segment prefix (PSP:80h). /? wins
// over /U; switches may follow one another with or without blanks
// ("/U/?"), in either case. Any other word is a bad switch.
CommandLine readCommandLine();
