// A real terminal emulator (xterm or kitty) on an X server of its own, for
// end-to-end tests: start it running a command, type through xdotool, wait
// for a condition, take screenshots and count the pixels two of them differ.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// What running a helper program gave: its exit status (-1 when it could not
// run or was killed at its time limit) and its standard output and error.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs argv (looked up on PATH) with `environment` (NAME=VALUE) added to
// ours, gathers its output; killed after `timeoutMs`.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                      int timeoutMs = 30000);

class XTerminal {
public:
    enum class Kind { xterm, kitty };

    struct Options {
        int columns = 100;
        int rows = 32;
        std::vector<std::string> environment;   // NAME=VALUE for the command, besides PS1="$ "
    };

    // A shell with a fixed prompt ("$ ") and no start-up files, history or
    // prompt command, so that two screenshots of it can be equal.
    static const char* const plainShell;

    // True when Xvfb, xdotool, ImageMagick and that terminal are installed.
    static bool available(Kind kind);
    static const char* name(Kind kind);

    // Starts an X server, then the terminal running `command` (through sh)
    // in a window of `columns` x `rows` cells at the screen's top-left
    // corner, focused for typing. ok() tells whether all of that worked;
    // error() says what did not.
    XTerminal(Kind kind, const std::string& command, const Options& options);
    XTerminal(Kind kind, const std::string& command) : XTerminal(kind, command, Options{}) {}
    ~XTerminal();   // ends the terminal and the X server, removes directory()
    XTerminal(const XTerminal&) = delete;
    XTerminal& operator=(const XTerminal&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Kind kind() const { return kind_; }
    const std::string& display() const { return display_; }
    // A folder of this terminal's own for the test's files and screenshots;
    // removed with it unless NUMLET_KEEP_SCREENSHOTS is set.
    const std::string& directory() const { return directory_; }

    // Typing, each through one xdotool call. `key` takes X key names
    // ("F12", "ctrl+c", "Return") or raw keycodes as numbers ("79" for
    // KP_7: xdotool wraps keypad key names in Num Lock presses of its own).
    bool key(const std::vector<std::string>& keys, int delayMs = 40);
    bool keyDown(const std::string& key);
    bool keyUp(const std::string& key);
    bool type(const std::string& text, int delayMs = 20);
    // Sets the window's size in cells (the terminal resizes its screen and
    // tells the program).
    bool resize(int columns, int rows);

    // Polls `ready` every `pollMs` until it holds; false after `timeoutMs`.
    static bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 20000, int pollMs = 50);

    // A screenshot of the whole X screen (import -window root) as a PPM in
    // directory(); its path, or "" when it failed. `name` without ".ppm".
    std::string screenshot(const std::string& name);
    // Pixels that differ between two images (compare -metric AE); -1 when
    // the comparison failed.
    static long differingPixels(const std::string& a, const std::string& b);
    // The same pixels: the same PPM file, byte for byte.
    static bool samePicture(const std::string& a, const std::string& b);
    // Takes screenshots until one equals `reference` pixel for pixel; the
    // pixels the last one differed by (0 when it came).
    long waitForPicture(const std::string& reference, int timeoutMs = 20000);
    // Takes screenshots until one differs from `reference`, then until two
    // in a row are equal (a redraw is over); that last one's path, or "".
    std::string waitForChangeFrom(const std::string& reference, int timeoutMs = 20000);
    // Takes screenshots until they stay the same for `stillMs` and show
    // more than the empty X screen (a terminal that has not drawn yet is
    // black too); the last one's path, or "".
    std::string waitForStillPicture(int timeoutMs = 20000, int stillMs = 100);

    // The process id of the terminal emulator.
    int terminalPid() const { return terminalPid_; }

private:
    bool startServer();
    bool displayHasWindows();
    bool startTerminal(const std::string& command, const Options& options);
    bool findAndFocusWindow();
    void measureCells(int columns, int rows);
    bool xdotool(const std::vector<std::string>& arguments);
    std::string nextShotPath(const std::string& name);
    void discard(const std::string& shot) const;   // a screenshot no longer needed

    Kind kind_;
    std::string error_;
    std::string directory_;
    std::string display_;
    std::string window_;
    std::string empty_;   // the screen before the terminal started
    int serverPid_ = -1;
    int terminalPid_ = -1;
    int shots_ = 0;
    int columns_ = 0, rows_ = 0;           // the window's size in cells
    int cellWidth_ = 0, cellHeight_ = 0;   // pixels, found at the first resize
    int padWidth_ = 0, padHeight_ = 0;
};

// The terminal's name in test output.
void PrintTo(XTerminal::Kind kind, std::ostream* out);
