// The tmux test driver.
#include "tests/terminal/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace {

// Single quotes stop the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty string still
// gives an argument, ''.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

// Reads to end of file before pclose, so a command with much output never blocks on a full pipe.
// If popen fails, status is left as it was; a command killed by a signal gives -1.
std::string shellOutput(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The last newline adds no empty line, but blank lines between stay: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TmuxSession::TmuxSession(int columns, int rows, const std::string& command)
    : socket_("numlet-test-" + std::to_string(getpid()) + "-" + std::to_string(rand())) {
    // Without the user's configuration, and detached, so that no terminal is needed.
    run("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
        quote(command));
    run("set-option -g status off");
}

TmuxSession::~TmuxSession() { run("kill-server"); }

// The shell parses the arguments, so callers quote them. Errors are dropped: a failed command
// looks like one that printed nothing.
std::string TmuxSession::run(const std::string& arguments) {
    return shellOutput("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::keys(const std::vector<std::string>& keys) {
    std::string args;
    for (const std::string& k : keys) args += " " + quote(k);
    run("send-keys" + args);
}

// Left unquoted so that the shell splits the hex numbers: "1b 5b 41" sends ESC [ A.
void TmuxSession::hex(const std::string& bytes) { run("send-keys -H " + bytes); }

void TmuxSession::resize(int columns, int rows) {
    run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxSession::screen() { return run("capture-pane -p"); }
std::string TmuxSession::screenWithColours() { return run("capture-pane -e -p"); }
// -N keeps the trailing spaces that the other captures lose.
std::string TmuxSession::screenExact() { return run("capture-pane -e -N -p"); }
std::string TmuxSession::history() { return run("capture-pane -p -S -"); }

std::string TmuxSession::cursor() {
    std::string out = run("display-message -p '#{cursor_x},#{cursor_y},#{cursor_flag},#{insert_flag},#{origin_flag},"
               "#{keypad_cursor_flag},#{keypad_flag},#{alternate_on}'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::vector<std::string> TmuxSession::lines() { return splitLines(screen()); }

bool TmuxSession::waitFor(const std::function<bool(const std::string&)>& ready, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (ready(screen())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so even a timeout of 0 checks once.
    return ready(screen());
}

// Text wrapped over two rows is not found: a newline stands between its parts.
bool TmuxSession::waitForText(const std::string& text, int timeoutMs) {
    return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, timeoutMs);
}
