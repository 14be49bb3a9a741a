// Whether the terminal's terminfo description has an alternate screen.
// Alone in its file: <term.h> defines macros named like ordinary words.
#include <term.h>
#include <unistd.h>

namespace terminal {

int terminfoAlternateScreen() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return -1;
    const char* enter = tigetstr(const_cast<char*>("smcup"));
    const int has = enter != nullptr && enter != reinterpret_cast<const char*>(-1) && enter[0] != '\0' ? 1 : 0;
    del_curterm(cur_term);
    return has;
}

}  // namespace terminal
