// The kitty keyboard protocol between the program, numlet and the terminal.
// While numlet runs in a terminal that speaks the protocol it keeps flags of
// its own pushed on the terminal's stack of the screen in use (so that Num
// Lock is reported), and the program's own requests never reach the
// terminal: numlet keeps the program's flags for each screen, answers its
// queries, and sets its own entry to the program's flags while those are
// not 0 (the terminal then sends what the program asked for). The
// program's output passes through here on its way to the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace terminal {

// What numlet asks for while the program has no flags of its own:
// disambiguate, event types, alternate keys, all keys as escape codes and
// the associated text, so that every key can be given back in its legacy
// form exactly.
constexpr uint32_t numletKeyFlags = 31;

class ProgramKeyboard {
public:
    // The terminal speaks the protocol: from now on numlet keeps its entry.
    // Returns the bytes that push it.
    std::string start();
    bool active() const { return active_; }

    // The program's output on its way to the terminal: its kitty keyboard
    // requests are taken out (answers to its queries go to `answers`), and
    // numlet's entry follows the screen switches. A request cut by the end
    // of `data` is held until the rest comes.
    std::string filter(const uint8_t* data, size_t count, std::string& answers);

    // The program's flags on the screen in use (0: legacy keys).
    uint32_t programFlags() const { return screens_[alternate_].current; }
    // The flags of numlet's entry on that screen.
    uint32_t terminalFlags() const;

    // Bytes that take numlet's entries off the terminal (for leaving): the
    // alternate screen's, to send before the program's alternate screen is
    // left, and then the main screen's.
    std::string popAlternate();
    std::string popMain();
    // After a stop that took them off: the main screen's entry back, and,
    // once the program's alternate screen is shown again, that screen's.
    std::string resumeMain();
    std::string resumeAlternate();

private:
    struct Screen {
        uint32_t current = 0;
        uint32_t saved[16] = {};
        int depth = 0;
    };
    enum class State : uint8_t { ground, escape, csi, string, stringEscape };

    void step(uint8_t byte, std::string& out, std::string& answers);
    void finishCsi(std::string& out, std::string& answers);
    void keyboardRequest(std::string& answers);
    void screenSwitch(bool on, std::string& out);
    std::string setEntry();

    bool active_ = false;
    bool alternate_ = false;
    bool alternatePushed_ = false;
    Screen screens_[2];
    uint32_t entryFlags_[2] = {numletKeyFlags, numletKeyFlags};
    State state_ = State::ground;
    std::string held_;   // a control sequence not yet complete
};

}  // namespace terminal
