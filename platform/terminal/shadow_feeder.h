// The shadow screen, fed on a thread of its own: the program's output goes
// to the terminal as soon as it is read, and the shadow parses it on
// another core meanwhile, so that the pass-through costs what a bare
// pseudo-terminal hop costs. Whoever reads the shadow waits until it has
// taken every byte handed over; only then is the screen the caller's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/terminal/shadow_screen.h"

namespace terminal {

class ShadowFeeder {
public:
    ShadowFeeder() = default;
    ShadowFeeder(const ShadowFeeder&) = delete;
    ShadowFeeder& operator=(const ShadowFeeder&) = delete;
    ~ShadowFeeder() { stop(); }

    // A new shadow screen of this size (any earlier one and its bytes go).
    void start(int rows, int columns);
    explicit operator bool() const { return screen_ != nullptr; }

    // These bytes go to the shadow, in the background; waits while the
    // parser is a whole ring behind.
    void handOver(const uint8_t* data, size_t count);

    // The shadow with every byte handed over taken.
    ShadowScreen& settled();
    ShadowScreen* operator->() { return &settled(); }
    ShadowScreen& operator*() { return settled(); }
    // Nothing handed over waits for the parser.
    bool idle() const { return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_acquire); }

    // Ends the parser's thread once it has taken everything.
    void stop();

    static constexpr size_t ringBytes = size_t(1) << 16;   // sixteen reads of a pseudo-terminal

private:
    // Room for the next bytes in the ring, at least one byte and at most
    // `wanted`; and the first `count` bytes of it handed to the parser.
    uint8_t* room(size_t wanted, size_t* got);
    void handOver(size_t count);
    void run();
    void wakeParser();

    std::unique_ptr<ShadowScreen> screen_;
    std::unique_ptr<uint8_t[]> ring_;
    std::thread parser_;
    // Bytes handed over and bytes taken, counted for ever (mod 2^32); the
    // ring holds head_ - tail_ of them.
    std::atomic<uint32_t> head_{0}, tail_{0};
    std::atomic<bool> parserAsleep_{false}, ownerWaiting_{false};
    bool stopping_ = false;   // under mutex_
    std::mutex mutex_;
    std::condition_variable bytesCame_, bytesTaken_;
};

}  // namespace terminal
