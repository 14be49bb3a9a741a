// The pop-up entry: own stack, video memory, the mode check, and the main
// loop or the refusal tones.
#include "shell/pop_up.h"

#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "shell/platform.h"

uint16_t calculatorRuns = 0;

namespace {

struct Tone {
    uint16_t hz;
    uint16_t ms;
};

// Three rising tones for a video mode the calculator cannot draw in.
constexpr Tone refusalTones[] = {
    {1000, 150},
    {1250, 150},
    {1500, 150},
};

void soundRefusal() {
    for (const Tone& tone : refusalTones) {
        platform::speakerOn(tone.hz);
        platform::pause(tone.ms);
    }
    platform::speakerOff();
}

}  // namespace

bool acceptedVideoMode(uint8_t mode) {
    return mode == 2 || mode == 3 || mode == 7;   // the 80 x 25 text modes
}

void popUp() { platform::runOnOwnStack(); }

void popUpOnOwnStack() {
    initVideo();
    // initVideo read the mode as well; only this reading decides.
    if (acceptedVideoMode(platform::videoMode())) {
        ++calculatorRuns;
        mainLoop();
    } else {
        soundRefusal();
    }
}
