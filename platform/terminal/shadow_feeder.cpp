// The shadow's parser thread and the single-producer ring it reads. The
// common case takes no lock: a side sleeps only after saying so in a flag,
// and the other side takes the mutex to wake it only when it sees the flag.
#include "platform/terminal/shadow_feeder.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace terminal {
namespace {

// A sleeping parser is woken once this much waits for it, not at every
// read: the wake-up is a system call, and the reader's time is what the
// program's output waits for. Whoever reads the shadow wakes it at once.
constexpr uint32_t wakeBytes = 16384;

}  // namespace

void ShadowFeeder::start(int rows, int columns) {
    stop();
    screen_ = std::make_unique<ShadowScreen>(rows, columns);
    head_ = tail_ = 0;
}

uint8_t* ShadowFeeder::room(size_t wanted, size_t* got) {
    if (!ring_) ring_ = std::make_unique<uint8_t[]>(ringBytes);
    if (!parser_.joinable()) {
        // Signals are the main thread's: its poll wakes for them.
        sigset_t all, before;
        sigfillset(&all);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
        pthread_sigmask(SIG_BLOCK, &all, &before);
        stopping_ = false;
        parser_ = std::thread([this] { run(); });
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    const uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == ringBytes) {
        ownerWaiting_.store(true);
        wakeParser();
        std::unique_lock<std::mutex> lock(mutex_);
        bytesTaken_.wait(lock, [&] { return head - tail_.load(std::memory_order_acquire) < ringBytes; });
        ownerWaiting_.store(false);
    }
    const size_t used = head - tail_.load(std::memory_order_acquire);
    const size_t at = head % ringBytes;
    *got = std::min({wanted, ringBytes - used, ringBytes - at});
    return ring_.get() + at;
}

void ShadowFeeder::handOver(size_t count) {
    if (count == 0) return;
    const uint32_t head = head_.load(std::memory_order_relaxed) + uint32_t(count);
    head_.store(head);   // seq_cst: before the flag is read
    if (parserAsleep_.load() && head - tail_.load() >= wakeBytes) wakeParser();
}

void ShadowFeeder::handOver(const uint8_t* data, size_t count) {
    while (count > 0) {
        size_t got = 0;
        uint8_t* into = room(count, &got);
        std::memcpy(into, data, got);
        handOver(got);
        data += got;
        count -= got;
    }
}

void ShadowFeeder::wakeParser() {
    std::lock_guard<std::mutex> lock(mutex_);
    bytesCame_.notify_one();
}

ShadowScreen& ShadowFeeder::settled() {
    if (!idle()) {
        ownerWaiting_.store(true);
        wakeParser();
        std::unique_lock<std::mutex> lock(mutex_);
        bytesTaken_.wait(lock, [&] { return idle(); });
        ownerWaiting_.store(false);
    }
    return *screen_;
}

void ShadowFeeder::stop() {
    if (!parser_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        bytesCame_.notify_one();
    }
    parser_.join();
}

void ShadowFeeder::run() {
    for (;;) {
        const uint32_t tail = tail_.load(std::memory_order_relaxed);
        const uint32_t head = head_.load(std::memory_order_acquire);
        if (head == tail) {
            parserAsleep_.store(true);   // seq_cst: before head is read again
            std::unique_lock<std::mutex> lock(mutex_);
            bytesCame_.wait(lock, [&] { return stopping_ || head_.load() != tail; });
            parserAsleep_.store(false);
            if (head_.load() == tail) return;   // stopping, and all taken
            continue;
        }
        const size_t at = tail % ringBytes;
        const size_t count = std::min<size_t>(head - tail, ringBytes - at);
        screen_->feed(ring_.get() + at, count);
        tail_.store(tail + uint32_t(count));   // seq_cst: before the flag is read
        if (ownerWaiting_.load()) {
            std::lock_guard<std::mutex> lock(mutex_);
            bytesTaken_.notify_one();
        }
    }
}

}  // namespace terminal
