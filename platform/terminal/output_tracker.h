// Where the child's output stands and the modes it set, as the shadow
// screen keeps them: the shadow parses the stream in the same pass that
// draws it, and this view gives the event loop and the session the names
// they ask for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/terminal/shadow_feeder.h"
#include "platform/terminal/shadow_screen.h"

namespace terminal {

class OutputTracker {
public:
    // The shadow screen whose parser this tracker reads.
    void attach(const ShadowScreen& shadow) { shadow_ = &shadow; }
    // The shadow screen fed in the background: each question waits until
    // it has taken every byte handed over.
    void attach(ShadowFeeder& feeder) { feeder_ = &feeder; }

    // How many bytes bring the stream to a boundary once the shadow screen
    // has taken them (all of them when no boundary comes).
    size_t feedToBoundary(const uint8_t* data, size_t count) const {
        return screen() != nullptr ? screen()->bytesToBoundary(data, count) : count;
    }

    // Between escape sequences, control strings and UTF-8 characters.
    bool atBoundary() const { return screen() == nullptr || screen()->atBoundary(); }
    const TrackedModes& modes() const { return screen() != nullptr ? screen()->modes() : none_; }
    // The cursor waits to wrap after the last character printed.
    bool lastWasCharacter() const { return screen() != nullptr && screen()->lastWasCharacter(); }

private:
    const ShadowScreen* screen() const { return feeder_ != nullptr && *feeder_ ? &feeder_->settled() : shadow_; }
    const ShadowScreen* shadow_ = nullptr;
    ShadowFeeder* feeder_ = nullptr;
    TrackedModes none_;
};

}  // namespace terminal
