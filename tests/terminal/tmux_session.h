// A private tmux server for end-to-end tests: start a command in a pane,
// type with send-keys, read the screen with capture-pane and the cursor
// with display-message, and poll until the screen shows what is expected.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TmuxSession {
public:
    // Starts `command` (run by sh) in a detached session of that size.
    TmuxSession(int columns, int rows, const std::string& command);
    ~TmuxSession();   // kills the server

    void keys(const std::vector<std::string>& keys);   // tmux key names or text
    void hex(const std::string& bytes);                // send-keys -H "1b 5b ..."
    void resize(int columns, int rows);

    std::string screen();          // capture-pane -p: text only
    std::string screenWithColours();   // capture-pane -e -p
    std::string screenExact();     // capture-pane -e -N -p: trailing blanks that were written too
    std::string history();         // capture-pane -p -S -: scrollback too
    // x,y,visible,insert,origin,keypad_cursor,keypad,alternate
    std::string cursor();
    std::vector<std::string> lines();

    // Polls every 20 ms until `ready` holds for the screen text; false after
    // `timeoutMs`.
    bool waitFor(const std::function<bool(const std::string&)>& ready, int timeoutMs = 5000);
    bool waitForText(const std::string& text, int timeoutMs = 5000);

    std::string run(const std::string& arguments);   // tmux -L socket ARGS, its output

private:
    std::string socket_;
};

// Output of a shell command, with its exit status.
std::string shellOutput(const std::string& command, int* status = nullptr);

// The lines of a capture, without their line ends.
std::vector<std::string> splitLines(const std::string& text);
