// The two interrupt handlers of the resident calculator: keyboard and idle.
#pragma once

// INT 9. Runs for every keyboard byte: watches for the window-movement keys
// while the calculator is up, hands the byte to the previous handler or
// consumes it, then pops the calculator up (or leaves a pending request)
// when Num Lock is on and no pop-up is running. The platform's entry stub
// saves the registers and returns from the interrupt.
void keyboardHandler();

// INT 28h. Calls the previous idle handler, then serves a pending pop-up.
// Returns with interrupts disabled; the entry stub's return restores them.
void idleHandler();
