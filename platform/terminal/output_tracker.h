// Where the child's output stands and the modes it set, as the shadow
// screen keeps them: the shadow parses the stream in the same pass that
// draws it, and this view gives the event loop and the session the names
// they ask for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/terminal/shadow_screen.h"

namespace terminal {

class OutputTracker {
public:
    // The shadow screen whose parser this tracker reads.
    void attach(const ShadowScreen& shadow) { shadow_ = &shadow; }

    // The shadow screen takes the bytes; there is nothing to do here.
    void feed(const uint8_t*, size_t) {}
    // How many bytes bring the stream to a boundary once the shadow screen
    // has taken them (all of them when no boundary comes).
    size_t feedToBoundary(const uint8_t* data, size_t count) const {
        return shadow_ != nullptr ? shadow_->bytesToBoundary(data, count) : count;
    }

    // Between escape sequences, control strings and UTF-8 characters.
    bool atBoundary() const { return shadow_ == nullptr || shadow_->atBoundary(); }
    const TrackedModes& modes() const { return shadow_ != nullptr ? shadow_->modes() : none_; }
    // The cursor waits to wrap after the last character printed.
    bool lastWasCharacter() const { return shadow_ != nullptr && shadow_->lastWasCharacter(); }

private:
    const ShadowScreen* shadow_ = nullptr;
    TrackedModes none_;
};

}  // namespace terminal
