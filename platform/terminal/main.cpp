// numlet: the resident calculator over any terminal program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/calc_state.h"
#include "face/window.h"
#include "platform/terminal/command_line.h"
#include "platform/terminal/terminal_host.h"
#include "shell/install.h"

namespace {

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
    const terminal::CommandLine options = terminal::parseCommandLine(argc, argv, std::getenv("NUMLET_HOT_KEY"));
    if (options.exitStatus >= 0) {
        if (options.showVersion) std::puts("numlet " NUMLET_VERSION);
        std::fputs(options.output.c_str(), stdout);
        if (!options.error.empty()) std::fprintf(stderr, "%s\n", options.error.c_str());
        return options.exitStatus;
    }
    const int first = options.commandIndex;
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
    terminal::host.hotKey = options.hotKey;
    terminal::host.copy = options.copy;
    // The first place is the top-right corner, whatever the screen's width.
    terminal::prepareTerminal();
    calc.windowCol = windowMaxCol();
    install();   // prints the banner, then runs the command; never returns
    return 0;
}
