// A headless calculator for tests: key scripts in, what the user sees out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calc_state.h"

// Floating-point traps that would stop the program: enabled around every
// run of the calculator, so any such condition fails the test.
class FloatTraps {
public:
    FloatTraps();
    ~FloatTraps();
};

// What the user saw while the calculator ran, beyond the final picture.
struct Seen {
    // Every key flash in order: the reverse-video cells of the window read
    // row by row (" 7 ", "EEX", " L  N  X " for the tall LNX key).
    std::vector<std::string> flashes;
    // The display as it stood during each of those flashes.
    std::vector<std::string> displayDuringFlash;
    // X during each flash: a digit goes in only after its flash.
    std::vector<double> xDuringFlash;
    // The display when the script's keys ran out and Num Lock went off (a
    // prompt still showing what it waits for).
    std::string displayWhenKeysRanOut;
    // The display when the calculator waited for a key in a way Num Lock
    // could not end (a fault).
    std::string starvedDisplay;
};
extern Seen seen;

// The 17 display cells on the live screen, at the window's present place.
std::string liveDisplay();

// 10^e as the library computes it at run time, as the calculator does; a
// constant folded by the compiler may round 10^23, a tie, the other way.
double powerOfTen(double e);

class Calculator : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh machine and calculator on a screen of the given size.
    void startOn(uint8_t columns, uint8_t rows);

    // Runs pop-ups from a script of blank-separated tokens as numlet-script
    // takes them ("Pop" ends one pop-up and starts the next); Num Lock goes
    // off once the keys are used up. Returns false when the calculator
    // waited for a key without watching Num Lock (the run is then abandoned).
    bool run(const std::string& script);

    // The 17 display cells as they last stood while the window was up.
    std::string display() const;
    // Character and attribute of a window cell in that same picture.
    char windowChar(int dx, int dy) const;
    uint8_t windowAttr(int dx, int dy) const;
    // length characters of window row dy from column dx on.
    std::string windowText(int dx, int dy, int length) const;
};
