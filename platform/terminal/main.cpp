// numlet: the resident calculator over any terminal program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/calc_state.h"
#include "face/window.h"
#include "platform/terminal/terminal_host.h"
#include "shell/install.h"

namespace {

constexpr char usage[] =
    "Usage: numlet [COMMAND [ARG...]]\n"
    "Runs COMMAND (default $SHELL, else /bin/sh) with a pop-up RPN calculator\n"
    "over it. F12 (or Num Lock where the terminal reports it) pops the\n"
    "calculator up and takes it down again. The terminal must be at least\n"
    "21 columns by 16 rows for it; a smaller one rings three bells instead.\n"
    "\n"
    "  --         the next argument is the command, even if it starts with --\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

char defaultShell[] = "/bin/sh";

// Started under numlet: the calculator is already there, so a command runs
// directly under it and a second shell is not started.
int runNested(char** command, bool commandGiven) {
    if (!commandGiven) {
        std::fputs("numlet: already running in this terminal (NUMLET is set)\n", stderr);
        return 1;
    }
    const terminal::CommandLookup found = terminal::lookUpCommand(command[0]);
    if (found.status != 0) {
        std::fprintf(stderr, "%s\n", found.message.c_str());
        return found.status;
    }
    std::fprintf(stderr, "numlet: already running; %s runs without a second calculator\n", command[0]);
    terminal::execCommand(command);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "--") == 0) {
        ++first;
    } else if (first < argc && std::strcmp(argv[first], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    } else if (first < argc && std::strcmp(argv[first], "--version") == 0) {
        std::puts("numlet " NUMLET_VERSION);
        return 0;
    }
    const char* nested = std::getenv(terminal::nestingVariable);
    if (nested != nullptr && nested[0] != '\0') return runNested(argv + first, first < argc);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("numlet: standard input and output must be a terminal\n", stderr);
        return 2;
    }
    static char* shellArgv[2] = {nullptr, nullptr};
    char** command = argv + first;
    if (first >= argc) {
        const char* shell = std::getenv("SHELL");
        shellArgv[0] = shell != nullptr && shell[0] != '\0' ? const_cast<char*>(shell) : defaultShell;
        command = shellArgv;
    }
    const terminal::CommandLookup found = terminal::lookUpCommand(command[0]);
    if (found.status != 0) {
        std::fprintf(stderr, "%s\n", found.message.c_str());
        return found.status;
    }
    terminal::host.command = command;
    // The first place is the top-right corner, whatever the screen's width.
    terminal::prepareTerminal();
    calc.windowCol = windowMaxCol();
    install();   // prints the banner, then runs the command; never returns
    return 0;
}
