// Options, NUMLET_HOT_KEY and --help.
#include "platform/terminal/command_line.h"

#include <cstring>

namespace terminal {
namespace {

// Turns the argument vector and the hot key variable's value into a CommandLine for the caller to
// act on. parseCommandLine walks the options from left to right and returns early, with exitStatus
// set to 0 or 2, for help, version or the first error. Otherwise it leaves exitStatus at -1 and
// sets commandIndex. Hot key names from either source go through takeHotKey, so both get the same
// check and the same form of error. Nothing is printed here: texts are handed back in the result.
constexpr char help[] =
    "Usage: numlet [OPTION...] [COMMAND [ARG...]]\n"
    "Runs COMMAND (default $SHELL, else /bin/sh) with a pop-up RPN calculator\n"
    "over it. The hot key pops the calculator up over whatever runs there and\n"
    "takes it down again, leaving the screen as it was; the program waits\n"
    "meanwhile and none of its output is lost.\n"
    "\n"
    "Options:\n"
    "  --hot-key KEY  the key that pops the calculator up and down: F1 to F12,\n"
    "                 with shift+, ctrl+ or alt+ before it (shift+F5,\n"
    "                 ctrl+alt+F1), or numlock for Num Lock alone. Default F12.\n"
    "                 The environment variable NUMLET_HOT_KEY does the same.\n"
    "                 Num Lock works too wherever the terminal reports it (the\n"
    "                 kitty keyboard protocol: kitty, foot, WezTerm, Ghostty,\n"
    "                 Alacritty and others); the start-up line says which keys\n"
    "                 work in this terminal.\n"
    "  --copy         also copy the number that Tab types to the clipboard\n"
    "                 (OSC 52); on by default where the terminal says it allows\n"
    "                 it (its device attributes list 52) or speaks the kitty\n"
    "                 keyboard protocol\n"
    "  --no-copy      never touch the clipboard\n"
    "  --             the next argument is the command, even if it starts with --\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Keys while the calculator is up (number pad or main keyboard):\n"
    "  page 0    digits, . (point), Enter, + - * /\n"
    "  [ or Ins  page 1 for one key: / CLX, * X<>Y, - FIX, 7 EEX, 8 CHS, 9 pi,\n"
    "            1-6 hex digits A-F, 0 ROLL, . X^2, + DEC/HEX, Enter RAD/DEG\n"
    "  ] or Del  page 2 for one key: / 1/X, * Y^X, - e^X, 7 SIN, 8 COS, 9 TAN,\n"
    "            4 ASN, 5 ACS, 6 ATN, 1 STO, 2 RCL, 3 LST, 0 10^X, . square root,\n"
    "            + LNX, Enter LOG\n"
    "  I J K M or the arrows (held)   move the window\n"
    "  a s w z or Home End PgUp PgDn  jump the window to an edge\n"
    "  Tab       close and type X into the program, as the display shows it\n"
    "            (as a bracketed paste where the program asked for those)\n"
    "  the hot key (or a click on OFF)  close\n"
    "  A paste is typed in as keys (digits, . + - * / and Enter; the rest is\n"
    "  left out); a mouse click on a key of the picture presses it.\n"
    "\n"
    "The calculator needs a terminal of at least 21 columns by 16 rows; in a\n"
    "smaller one the hot key rings three bells.\n"
    "\n"
    "Exit status: that of COMMAND (128 + N when signal N ended it, or ended\n"
    "numlet); 2 for a bad option or hot key, or when standard input or output\n"
    "is not a terminal; 126 when COMMAND cannot be run, 127 when it is not\n"
    "found; 1 when no pseudo-terminal can be had.\n";

// On failure this fills in exitStatus and error itself, so a caller only has to return the line.
// The origin tells the user whether the option or the environment variable held the bad name.
bool takeHotKey(const std::string& name, const char* origin, CommandLine& line) {
    if (parseHotKey(name, line.hotKey)) return true;
    line.exitStatus = 2;
    line.error = std::string("numlet: bad hot key '") + name + "' (" + origin +
                 "): F1-F12, with shift+, ctrl+ or alt+, or numlock";
    return false;
}

}  // namespace

const char* helpText() { return help; }

CommandLine parseCommandLine(int argc, char** argv, const char* hotKeyVariable) {
    CommandLine line;
    bool hotKeyGiven = false;
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        // Tested before the prefix check and the option names, since "--" has the same prefix and
        // would end up as an unknown option. The extra step makes i point at the command: in
        // "numlet --copy -- --x" it ends at 3, the index of "--x".
        if (std::strcmp(arg, "--") == 0) {
            ++i;
            break;
        }
        // The first argument without two dashes is the command, even one with a single dash such
        // as "-x". Everything from there on is left unparsed.
        if (std::strncmp(arg, "--", 2) != 0) break;
        if (std::strcmp(arg, "--help") == 0) {
            line.exitStatus = 0;
            line.output = help;
            return line;
        }
        if (std::strcmp(arg, "--version") == 0) {
            line.exitStatus = 0;
            line.showVersion = true;
            return line;
        }
        if (std::strcmp(arg, "--copy") == 0) {
            line.copy = CopyChoice::on;
        } else if (std::strcmp(arg, "--no-copy") == 0) {
            line.copy = CopyChoice::off;
        } else if (std::strcmp(arg, "--hot-key") == 0 || std::strncmp(arg, "--hot-key=", 10) == 0) {
            // "--hot-key" is nine characters long, so arg[9] is either its terminator or the '='
            // of the joined form; the test above let nothing else through. "--hot-key=" with
            // nothing after it gives an empty name, which parseHotKey refuses.
            const char* name = arg[9] == '=' ? arg + 10 : nullptr;
            // The separate form takes the next argument whatever it looks like, even "--", and
            // moves i onto it so that the loop steps past it. With no argument left, name stays
            // null.
            if (name == nullptr && ++i < argc) name = argv[i];
            if (name == nullptr) {
                line.exitStatus = 2;
                line.error = "numlet: --hot-key needs a key (F1-F12, with shift+, ctrl+ or alt+, or numlock)";
                return line;
            }
            // A repeated option overwrites the earlier key, so the last one counts, but a bad name
            // ends parsing at once.
            if (!takeHotKey(name, "--hot-key", line)) return line;
            hotKeyGiven = true;
        } else {
            line.exitStatus = 2;
            line.error = std::string("numlet: unknown option '") + arg + "' (try numlet --help)";
            return line;
        }
    }
    // Looked at only after the loop, so --hot-key wins and a bad variable then goes unnoticed, as
    // it does with --help and --version. An empty variable counts as unset.
    if (!hotKeyGiven && hotKeyVariable != nullptr && hotKeyVariable[0] != '\0' && !takeHotKey(hotKeyVariable, "NUMLET_HOT_KEY", line))
        return line;
    // Equals argc when no argument is left, which stands for the shell.
    line.commandIndex = i;
    return line;
}

}  // namespace terminal
