// The terminal program's one set of state, shared by the event loop and
// the platform operations that the calculator core calls.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/command_line.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/keyboard_bios.h"
#include "platform/terminal/legacy_keys.h"
#include "platform/terminal/output_tracker.h"
#include "platform/terminal/overlay_renderer.h"
#include "platform/terminal/program_keyboard.h"
#include "platform/terminal/pty_child.h"
#include "platform/terminal/scan_encoder.h"
#include "platform/terminal/shadow_screen.h"
#include "platform/terminal/terminal_answers.h"
#include "shell/platform.h"

namespace terminal {

constexpr int windowWidth = 21;
constexpr int windowHeight = 16;

struct Host {
    char** command = nullptr;         // the child's argv
    termios saved{};                  // the terminal as numlet found it
    bool raw = false;
    bool terminalLost = false;

    Child child;
    bool masterOpen = false;
    int64_t lastChildOutputMs = 0;
    int64_t pendingSinceMs = -1;      // a pop-up waits for the output to stand at a boundary
    bool childExited = false;
    int childStatus = 0;

    int rows = 25, columns = 80;               // the terminal's size
    int layoutRows = 25, layoutColumns = 80;   // the calculator's screen

    std::unique_ptr<ShadowScreen> shadow;
    OutputTracker tracker;
    InputDecoder decoder;
    int64_t lastInputMs = 0;
    ScanEncoder encoder;
    KeyboardBios bios;
    std::deque<ScanGroup> scans;      // keyboard bytes not yet delivered
    uint8_t port = 0;                 // the byte of the current keyboard interrupt
    std::string toChild;              // keys the child has not taken yet

    bool kitty = false;               // the terminal answered the kitty query
    OuterTerminal outer = OuterTerminal::generic;
    PopUpScreen popUpScreen = PopUpScreen::shadowRedraw;   // while the program is on the normal screen
    HotKey hotKey;                    // as the user chose it
    CopyChoice copy = CopyChoice::automatic;
    bool copyToClipboard = false;     // OSC 52 with the typed result
    bool attributes52 = false;        // the device attributes listed 52 (clipboard)
    ProgramKeyboard keyboard;         // the kitty protocol's flags, the program's and numlet's
    LegacyKeyEncoder legacyKeys;      // keys back to their legacy form for the program
    bool typeResult = false;          // Tab closes the calculator: X goes to the program
    bool pasteAfterReturn = false;    // the paste's last character was CR
    bool up = false;                  // the calculator is on the screen
    PopUpScreen upOn = PopUpScreen::shadowRedraw;   // the screen this pop-up is drawn on
    bool screenTaken = false;         // the calculator's screen is the terminal's now
    Overlay overlay;
    OverlayRenderer renderer;
    bool repaint = false;             // the terminal was resized while up
    bool cursorReportWanted = false;  // numlet asked where the cursor is
    TerminalAnswers startAnswers;
    bool startAnswersLate = false;    // the last start-up answer has not come yet
    int terminfoAlternate = -1;       // the terminfo description has an alternate screen: 1, 0; -1 none
    platform::CursorInfo cursor{6, 7, 0, 0};
};

extern Host host;

// Writes to the terminal, all of it; a terminal that is gone ends numlet.
void writeTerminal(std::string_view text);

// Takes the terminal's size as the screen's, starts the shadow screen,
// switches the terminal to raw mode and asks it what it can do.
void prepareTerminal();

// Asks the terminal what it is and can do (terminal_queries.cpp).
void queryTerminal();
// Asks where the terminal's cursor is; the answer moves the shadow's.
void askWhereTheCursorIs();
// Takes an answer to numlet's own queries (late start-up answers, the
// cursor's place); false for any other token, which is the child's.
bool takeOwnAnswer(const Token& token);
// Moves the shadow's cursor (not the terminal's) to row and column, 1-based.
void placeShadowCursor(int row, int column);

// Reads the terminal's input into the decoder; a terminal that is gone
// ends numlet.
void readInput();
// While the calculator is down every input goes to the child unchanged,
// except the hot key, which becomes the Num Lock key's make and break.
void handleTokenDown(const Token& token);

// Raw mode on the terminal, from the settings numlet found.
void enterRawMode();

// Job control (job_control.cpp). SIGTSTP: gives the terminal back, stops,
// and once continued takes it again; `stopHandler` is put back on SIGTSTP.
void stopAndContinue(void (*stopHandler)(int));
// SIGCONT after a stop numlet could not see coming (SIGSTOP).
void continuedFromOutside();

// Text of numlet's own (the banner): to the terminal and the shadow.
void writeConsoleText(const std::string& text);

// Runs the child and the event loop; exits with the child's status.
[[noreturn]] void runResident();

// Puts the terminal back (calculator off the screen, what numlet pushed
// popped, modes, termios, cursor shown) and exits.
[[noreturn]] void leave(int status);

// Switches off what the program left on that would spoil the terminal for
// what comes after numlet (it ended without switching it off).
std::string modesLeftOn();

// Switches on again what modesLeftOn switched off; a program on the
// alternate screen gets it back drawn from the shadow.
std::string modesOfChild();

// The calculator comes up / goes down around the main loop.
void beginSession();
void endSession();
// The terminal's side of those: the calculator's screen taken (drawn at
// the next flushScreen) and given back, the program's shown again.
std::string takeScreenForCalculator();
std::string giveScreenBackFromCalculator();

// Sends the changed cells of the calculator's screen.
void flushScreen();

// Waits up to `timeoutMs` (-1: without limit) for the terminal's input, a
// signal, or (when `readChild`) the child's output; handles what came.
void waitForEvents(int timeoutMs, bool readChild, bool readInput);

// Turns the input read so far into keyboard bytes (calculator up).
void pumpKeys();
// Delivers queued keyboard bytes as keyboard interrupts. With `pace`,
// stops where the main loop must see the result first: a key in the
// buffer, a held movement key, Num Lock changed.
void deliverScans(bool pace);

// Milliseconds left until held input counts as complete; -1 none held.
int inputTimeoutMs();
void expireInputIfDue();

int64_t nowMs();

}  // namespace terminal
