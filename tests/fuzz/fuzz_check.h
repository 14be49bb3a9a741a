// What every fuzz target shares: a failed property stops the run, and the
// input read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Prints "fuzz property failed: WHAT" and aborts: a finding for libFuzzer, a
// failed test for the replay.
[[noreturn]] void fail(const char* what);

inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

// splitmix64's finaliser: a well-mixed number from any seed.
inline uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Reads input bytes in order; past the end every read gives 0.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t next16() {
        const uint16_t low = next();
        return uint16_t(low | next() << 8);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzz
