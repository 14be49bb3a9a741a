// Installation: hook the two interrupts, print the banner, stay resident.
#pragma once

// The program's entry once start-up is done. Records the own stack and the
// InDOS flag, hooks INT 9 and INT 28h, prints the two messages (with "\n"
// line ends; a platform that needs CR LF translates them), puts back the
// start-up's vectors and stays resident. Does not return on a real machine.
void install();

// The two messages, each with its blank line.
extern const char bannerMessage[];
extern const char loadedMessage[];
