// X into the program and onto the clipboard when Tab closes the calculator.
#include "platform/terminal/results_out.h"

#include "engine/calc_state.h"
#include "engine/display_format.h"
#include "platform/terminal/terminal_host.h"

namespace terminal {

void typeResultIfAsked() {
    if (!host.typeResult) return;
    host.typeResult = false;
    const DisplayText shown = formatDisplay(calc.x, calc.hexMode, calc.fixDigits);
    const std::string text = resultText(shown.text);
    if (text.empty()) return;
    host.toChild += typedResult(text, host.tracker.modes().bracketedPaste);
    if (host.copyToClipboard) writeTerminal(clipboardCopy(text));
}

}  // namespace terminal
