// Results out of the calculator: Tab closes it and types X into the
// program as the display shows it (trimmed, in the program's ordinary
// notation), as a bracketed paste when the program asked for those, and
// copies the same text to the clipboard with OSC 52 where allowed.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

// The display text in ordinary notation: blanks trimmed, trailing zeros of
// the fraction dropped, "2.500000000 -12" as "2.5e-12"; hex digits as shown.
std::string resultText(const char* display);

// The bytes the program gets for `text`, and those that copy it.
std::string typedResult(const std::string& text, bool bracketedPaste);
std::string clipboardCopy(const std::string& text);

// Called as the calculator closes: when Tab closed it, X goes out.
void typeResultIfAsked();

}  // namespace terminal
