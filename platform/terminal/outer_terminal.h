// Which terminal numlet runs in. Terminals differ on a few points that
// decide what a cell shows (an erase at the waiting-to-wrap position,
// invalid UTF-8, the width of emoji sequences); the shadow screen follows
// the rules of the one outside so that its redraw matches what was shown.
#pragma once

#include <cstdint>

namespace terminal {

enum class OuterTerminal : uint8_t {
    generic,   // unknown: a sound default
    tmux,
    xterm,
    kitty,
    vte,       // GNOME Terminal, Tilix, Terminator and other VTE-based ones
};

}  // namespace terminal
