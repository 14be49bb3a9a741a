// The child program in a pseudo-terminal of the terminal's size.
#pragma once

#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

#include <string>

namespace terminal {

// How a command name resolves, as a shell would find it.
struct CommandLookup {
    int status = 0;          // 0 runnable, 127 not found, 126 not executable
    std::string message;     // "numlet: NAME: command not found" and the like
};
CommandLookup lookUpCommand(const char* name);

// Set to "1" in the child's environment: a numlet started under numlet
// finds it and does not put a second calculator over the first.
constexpr char nestingVariable[] = "NUMLET";

// Runs argv[0] with the arguments in place of this process; when it cannot,
// says why and exits 127 (not found) or 126 (not runnable), as a shell does.
[[noreturn]] void execCommand(char* const argv[]);

struct Child {
    pid_t pid = -1;
    int master = -1;         // non-blocking
};

// Starts argv[0] with the arguments in a new pseudo-terminal with the
// given settings and size, as the leader of its own session. Returns a
// child with pid -1 when no pseudo-terminal could be had.
Child startChild(char* const argv[], const termios* settings, const winsize* size);

// The child's exit as a shell reports it: its status, or 128 + signal.
int exitStatusOf(int waitStatus);

}  // namespace terminal
