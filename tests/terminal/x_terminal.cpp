// The real-terminal driver: Xvfb, xterm or kitty, xdotool and ImageMagick.
#include "tests/terminal/x_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Counts on the steady clock, so setting the system time neither cuts a wait short nor stretches
// it.
int64_t millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// `command -v` is built into the shell, hence the sh. The name goes into the command line
// unquoted, so pass plain program names only.
bool onPath(const char* program) {
    return runProgram({"sh", "-c", std::string("command -v ") + program + " >/dev/null"}).status == 0;
}

// The pointers lead into the strings of `argv`, which must outlive the result and stay unchanged.
// execvp needs the null pointer at the end.
std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// In a child after fork: the extra environment, then exec; never returns.
[[noreturn]] void execWith(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    // Only the first '=' splits, so a value may hold more of them; an entry without one is
    // skipped. A later entry for the same name replaces an earlier one.
    for (const std::string& entry : environment) {
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
    }
    std::vector<char*> args = argvOf(argv);
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit leaves out the exit handlers and stdio buffers copied
    // from the parent; 127 is the shell's status for a command not found.
    _exit(127);
}

// When `fd` was closed, open() may return that very number; closing it then would undo the
// redirection. If the file cannot be opened, `fd` stays as it was.
void redirect(int fd, const std::string& path, int flags) {
    const int opened = open(path.c_str(), flags, 0644);
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

// Waits up to `timeoutMs` for `pid` to end; kills it (and its group when it
// leads one) if it does not.
void endProcess(int pid, int timeoutMs) {
    // -1 stands for a process that was never started. Passed on to kill(), it would signal every
    // process we may signal, and 0 would signal our own group.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto start = Clock::now();
    while (millisecondsSince(start) < timeoutMs) {
        // WNOHANG makes this a poll; a match also reaps the child, so its pid must not be used
        // after that.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A negative pid means the whole group, which exists when the child called setpgid(0, 0). The
    // second kill reaches a child that leads none, and the last waitpid leaves no zombie.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A blinking cursor would make two screenshots of an idle terminal differ. A remembered window
// size would override the initial size that startTerminal() appends to these lines.
const char* const kittyConfig =
    "linux_display_server x11\n"
    "cursor_blink_interval 0\n"
    "enable_audio_bell no\n"
    "visual_bell_duration 0\n"
    "update_check_interval 0\n"
    "shell_integration disabled\n"
    "remember_window_size no\n"
    "allow_remote_control no\n";

}  // namespace

// Standard output and error share one pipe, which the parent reads until it closes or the time is
// up. A program that cannot be executed gives status 127, not -1.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      int timeoutMs) {
    ProgramRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (pid == 0) {
        close(out[0]);
        redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[1]);
        execWith(argv, environment);
    }
    // While the parent held this end open, read() would never report the end of the output, and
    // each run would last until its time limit.
    close(out[1]);
    const auto start = Clock::now();
    bool killed = false;
    for (;;) {
        // The limit covers the whole run, not each read: with 30000 ms allowed and 12000 gone,
        // poll waits at most 18000. A poll that times out or is interrupted comes back here to
        // work out the rest.
        const int64_t left = timeoutMs - millisecondsSince(start);
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.output.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit status, so `run.status` keeps its initial -1, as it
    // does after a failed pipe or fork.
    if (!killed && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

const char* const XTerminal::plainShell = "bash --norc --noprofile";

// The word is also the program available() looks for and the window class findAndFocusWindow()
// searches for, so changing it affects both.
const char* XTerminal::name(Kind kind) { return kind == Kind::kitty ? "kitty" : "xterm"; }

void PrintTo(XTerminal::Kind kind, std::ostream* out) { *out << XTerminal::name(kind); }

bool XTerminal::available(Kind kind) {
    for (const char* program : {"Xvfb", "xdotool", "import", "compare"})
        if (!onPath(program)) return false;
    return onPath(name(kind));
}

// Each step that fails sets `error_` and skips the rest, so ok() is just an empty `error_`. The
// destructor copes with a half-built object because pids start at -1 and the folder name empty.
XTerminal::XTerminal(Kind kind, const std::string& command, const Options& options) : kind_(kind) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/numlet-x-terminal-XXXXXX";
    if (mkdtemp(path) == nullptr) {
        error_ = "no temporary folder";
        return;
    }
    directory_ = path;
    // A display that shows windows already is not ours alone (a server
    // that lost its socket to ours): another one, then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A server that does not start ends the constructor with its own message; the further
        // attempts are only for displays that already show windows.
        if (!startServer()) return;
        if (!displayHasWindows()) break;
        endProcess(serverPid_, 3000);
        serverPid_ = -1;
        // Set in advance in case this was the last attempt. With `serverPid_` at -1 it stands as
        // the final error; after a later success it is cleared below.
        error_ = "every X display tried was in use";
    }
    if (serverPid_ < 0) return;
    error_.clear();
    // Must come before the terminal starts, since waitForStillPicture() takes a screen equal to
    // this one as not drawn yet. If it fails, the path is "" and matches no picture.
    empty_ = screenshot("empty");
    columns_ = options.columns;
    rows_ = options.rows;
    if (startTerminal(command, options)) findAndFocusWindow();
}

XTerminal::~XTerminal() {
    // The terminal goes first because it is a client of the server and can still end in good order
    // while its display exists.
    endProcess(terminalPid_, 3000);
    endProcess(serverPid_, 3000);
    // NUMLET_KEEP_SCREENSHOTS=1 keeps the folder for a look at the pictures.
    if (!directory_.empty() && std::getenv("NUMLET_KEEP_SCREENSHOTS") == nullptr) {
        // With an error_code remove_all reports failure without a filesystem exception, which must
        // not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

// Xvfb reports its display number through a pipe, and then a client call checks that it answers.
// -noreset stops the server from starting afresh whenever its last client leaves, as between two
// xdotool calls.
bool XTerminal::startServer() {
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // A group of its own lets endProcess() kill the server with its children, and keeps a
        // Ctrl+C typed at the test's terminal from reaching it.
        setpgid(0, 0);
        close(fds[0]);
        redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
        redirect(STDOUT_FILENO, "/dev/null", O_WRONLY);
        redirect(STDERR_FILENO, directory_ + "/xvfb.log", O_WRONLY | O_CREAT | O_TRUNC);
        // Xvfb picks a free display and writes its number once it serves.
        execWith({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "+extension", "GLX",
                  "-nolisten", "tcp", "-noreset"},
                 {});
    }
    // With our write end closed, an Xvfb that dies early gives end of file instead of a 20-second
    // wait. A failed fork ends the same way, with no number read.
    close(fds[1]);
    serverPid_ = pid;
    std::string number;
    const auto start = Clock::now();
    // The number may arrive in pieces, so only the line end shows that it is complete. The short
    // poll below lets the time limit be checked ten times a second.
    while (number.find('\n') == std::string::npos && millisecondsSince(start) < 20000) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start";
        return false;
    }
    // "99\n" becomes ":99", the form DISPLAY takes.
    display_ = ":" + number.substr(0, number.find('\n'));
    if (!waitUntil([&] { return runProgram({"xdotool", "getdisplaygeometry"}, {"DISPLAY=" + display_}).status == 0; },
                   10000)) {
        error_ = "X server " + display_ + " does not answer";
        return false;
    }
    return true;
}

bool XTerminal::displayHasWindows() {
    // The name is a regular expression: "." matches any title with at least one character.
    const ProgramRun run = runProgram({"xdotool", "search", "--onlyvisible", "--name", "."}, {"DISPLAY=" + display_});
    return run.status == 0 && !run.output.empty();
}

bool XTerminal::startTerminal(const std::string& command, const Options& options) {
    // These come first, so an entry of the same name in `options.environment`, appended below,
    // wins when execWith() sets them in order.
    std::vector<std::string> environment = {"DISPLAY=" + display_, "PS1=$ ", "HISTFILE=/dev/null", "PROMPT_COMMAND="};
    std::vector<std::string> argv;
    const std::string columns = std::to_string(options.columns), rows = std::to_string(options.rows);
    if (kind_ == Kind::kitty) {
        const std::string config = directory_ + "/kitty.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // kitty is started. The suffix c means cells: 100 columns give "100c".
        std::ofstream(config) << kittyConfig << "initial_window_width " << columns << "c\n"
                              << "initial_window_height " << rows << "c\n";
        // Software rendering spares kitty a graphics card, and the cache goes into the folder that
        // the destructor removes.
        environment.insert(environment.end(), {"LIBGL_ALWAYS_SOFTWARE=1", "KITTY_CONFIG_DIRECTORY=" + directory_,
                                               "XDG_CACHE_HOME=" + directory_ + "/cache"});
        argv = {"kitty", "--config", config, "sh", "-c", command};
    } else {
        // +bc turns off the blinking cursor, for equal screenshots. -e must stay the last option,
        // because xterm takes everything after it as the command.
        argv = {"xterm", "-fa", "Monospace", "-fs", "11", "-geometry", columns + "x" + rows, "+bc", "-xrm",
                "XTerm*allowWindowOps: true", "-e", "sh", "-c", command};
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // Files the command creates under relative names land in our folder. Relative paths in the
        // command are looked up there too, not where the test was started.
        if (chdir(directory_.c_str()) != 0) _exit(126);
        redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
        redirect(STDOUT_FILENO, directory_ + "/terminal.log", O_WRONLY | O_CREAT | O_TRUNC);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        // Cleared so that the command does not take itself to be inside the tester's tmux and the
        // terminal sets its own TERM. execWith() runs later, so `options.environment` can still
        // set them.
        unsetenv("TMUX");
        unsetenv("TERM");
        unsetenv("NUMLET");   // tests run under numlet still start numlet anew
        execWith(argv, environment);
    }
    if (pid < 0) {
        error_ = "cannot start the terminal";
        return false;
    }
    // The fork succeeded, but the terminal may still fail to execute; that shows only when
    // findAndFocusWindow() finds no window.
    terminalPid_ = pid;
    return true;
}

bool XTerminal::findAndFocusWindow() {
    const bool found = waitUntil(
        [&] {
            const ProgramRun run = runProgram({"xdotool", "search", "--onlyvisible", "--class", name(kind_)},
                                              {"DISPLAY=" + display_}, 5000);
            if (run.status != 0 || run.output.empty()) return false;
            // xdotool prints one window id per line; the first is kept for focusing, resizing and
            // measuring.
            window_ = run.output.substr(0, run.output.find('\n'));
            return true;
        },
        30000, 100);
    if (!found) {
        // The terminal's output went to this file, so its own complaint becomes part of the error.
        std::ifstream log(directory_ + "/terminal.log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        error_ = std::string("no ") + name(kind_) + " window; its log: " + text;
        return false;
    }
    // No window manager: focus is set directly (windowactivate needs one).
    if (!waitUntil([&] { return xdotool({"windowfocus", "--sync", window_}); }, 10000, 100)) {
        error_ = "cannot focus the terminal window";
        return false;
    }
    return true;
}

// DISPLAY is replaced by our server's, so keys go to the test's terminal and not to the desktop of
// whoever runs it.
bool XTerminal::xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, {"DISPLAY=" + display_}, 10000).status == 0;
}

bool XTerminal::key(const std::vector<std::string>& keys, int delayMs) {
    std::vector<std::string> arguments = {"key", "--delay", std::to_string(delayMs)};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return xdotool(arguments);
}

// The key stays down on the server after xdotool has ended, until keyUp() releases it.
bool XTerminal::keyDown(const std::string& key) { return xdotool({"keydown", key}); }
bool XTerminal::keyUp(const std::string& key) { return xdotool({"keyup", key}); }

// The delay counts against the 10-second limit in xdotool(): at 20 ms a character, about 500
// characters use it up, so longer text needs several calls.
bool XTerminal::type(const std::string& text, int delayMs) {
    return xdotool({"type", "--delay", std::to_string(delayMs), text});
}

bool XTerminal::resize(int columns, int rows) {
    // The size hints carry the cell size, so the window takes whole cells
    // (xterm); without them (kitty), the cell size found at the start.
    if (kind_ == Kind::xterm)
        return xdotool({"windowsize", "--usehints", window_, std::to_string(columns), std::to_string(rows)});
    // Measured at the first resize, when the window has long had its size.
    if (cellWidth_ <= 0) measureCells(columns_, rows_);
    // The cell size is still 0 when the geometry could not be read; the next call then measures
    // again.
    if (cellWidth_ <= 0 || cellHeight_ <= 0) return false;
    // With cells 8 pixels wide and 5 pixels left over, 80 columns ask for 80 * 8 + 5 = 645 pixels.
    const bool done = xdotool({"windowsize", window_, std::to_string(columns * cellWidth_ + padWidth_),
                               std::to_string(rows * cellHeight_ + padHeight_)});
    if (done) {
        columns_ = columns;
        rows_ = rows;
    }
    return done;
}

// The window's size in pixels over its size in cells: the cell size, and
// what is left over (padding, well under a cell).
void XTerminal::measureCells(int columns, int rows) {
    const ProgramRun run = runProgram({"xdotool", "getwindowgeometry", "--shell", window_}, {"DISPLAY=" + display_});
    const size_t w = run.output.find("WIDTH="), h = run.output.find("HEIGHT=");
    if (w == std::string::npos || h == std::string::npos || columns <= 0 || rows <= 0) return;
    // 6 and 7 are the lengths of "WIDTH=" and "HEIGHT="; atoi stops at the line end after the
    // digits.
    const int width = std::atoi(run.output.c_str() + w + 6), height = std::atoi(run.output.c_str() + h + 7);
    // Whole-number division: 805 pixels over 100 columns give a cell of 8 and a rest of 805 - 800
    // = 5. The counts passed in must be the window's present size.
    cellWidth_ = width / columns;
    cellHeight_ = height / rows;
    padWidth_ = width - columns * cellWidth_;
    padHeight_ = height - rows * cellHeight_;
}

// The limit is checked only between calls, so a slow `ready` can overrun it.
bool XTerminal::waitUntil(const std::function<bool()>& ready, int timeoutMs, int pollMs) {
    const auto start = Clock::now();
    while (millisecondsSince(start) < timeoutMs) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    // One last look, for a condition that came true during the final sleep; it also means `ready`
    // runs at least once, even with a limit of 0.
    return ready();
}

// The counter keeps names apart when the same word is used again: "1-empty.ppm", then
// "2-still.ppm", "3-still.ppm".
std::string XTerminal::nextShotPath(const std::string& name) {
    return directory_ + "/" + std::to_string(++shots_) + "-" + name + ".ppm";
}

std::string XTerminal::screenshot(const std::string& name) {
    // PPM: no compression to spend time on, and no time stamps, so that
    // equal pictures are equal files.
    const std::string path = nextShotPath(name);
    const ProgramRun run = runProgram({"import", "-window", "root", path}, {"DISPLAY=" + display_}, 20000);
    return run.status == 0 ? path : "";
}

// The empty screen is kept because waitForStillPicture() compares with it for as long as the
// terminal lives.
void XTerminal::discard(const std::string& shot) const {
    if (!shot.empty() && shot != empty_ && std::getenv("NUMLET_KEEP_SCREENSHOTS") == nullptr) unlink(shot.c_str());
}

bool XTerminal::samePicture(const std::string& a, const std::string& b) {
    // A failed screenshot equals nothing, not even another failed one, so two failures in a row
    // never pass for a still screen.
    if (a.empty() || b.empty()) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    const std::string second((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
    return !first.empty() && first == second;
}

long XTerminal::differingPixels(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return -1;
    // Equal files need no run of compare.
    if (samePicture(a, b)) return 0;
    // Exit status 0: the same, 1: different, 2: the comparison failed.
    const ProgramRun run = runProgram({"compare", "-metric", "AE", a, b, "null:"}, {}, 20000);
    if (run.status != 0 && run.status != 1) return -1;
    char* end = nullptr;
    // The count can come in exponent form: "1.024e+06" is 1024000, where an integer parser would
    // stop after the 1. If no number is found, `end` does not move and the result is -1.
    const double pixels = std::strtod(run.output.c_str(), &end);
    return end == run.output.c_str() ? -1 : long(pixels);
}

long XTerminal::waitForPicture(const std::string& reference, int timeoutMs) {
    std::string shot;
    const bool same = waitUntil(
        [&] {
            // Drops the shot of the round before, so the latest one is still there for the pixel
            // count after a timeout.
            discard(shot);
            shot = screenshot("wait");
            return samePicture(reference, shot);
        },
        timeoutMs, 50);
    return same ? 0 : differingPixels(reference, shot);
}

std::string XTerminal::waitForChangeFrom(const std::string& reference, int timeoutMs) {
    const auto start = Clock::now();
    std::string shot;
    const bool changed = waitUntil(
        [&] {
            discard(shot);
            shot = screenshot("change");
            // A failed screenshot does not count as a change.
            return !shot.empty() && !samePicture(reference, shot);
        },
        timeoutMs, 50);
    // The first changed picture may show a half-finished redraw, so it only proves the change; the
    // path returned comes from waitForStillPicture().
    discard(shot);
    if (!changed) return "";
    // The rest of the time, but at least a second: a change after 19500 of 20000 ms leaves 500,
    // which is raised to 1000.
    return waitForStillPicture(int(std::max<int64_t>(timeoutMs - millisecondsSince(start), 1000)));
}

std::string XTerminal::waitForStillPicture(int timeoutMs, int stillMs) {
    std::string previous = screenshot("still");
    auto since = Clock::now();
    std::string shot;
    const bool still = waitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = screenshot("still");
            // The still time starts again at each change, at a failed screenshot and while the
            // screen is still the empty one.
            if (!samePicture(previous, shot) || samePicture(empty_, shot)) since = Clock::now();
            discard(previous);
            previous = shot;
            // With the default 100 ms, one shot equal to the one before is enough, as the sleep
            // above already keeps them that far apart.
            return millisecondsSince(since) >= stillMs;
        },
        timeoutMs, 0);
    return still ? shot : "";
}
