// The shadow screen fed on its own thread ends where the same bytes fed
// directly end: every cell, the cursor, the pen, the modes and where the
// stream stands, whatever the sizes handed over and however often it is
// read in between.
#include "platform/terminal/shadow_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace terminal;

namespace {

void expectSame(ShadowScreen& fed, const ShadowScreen& direct) {
    ASSERT_EQ(fed.rows(), direct.rows());
    ASSERT_EQ(fed.columns(), direct.columns());
    for (int r = 0; r < direct.rows(); ++r)
        for (int c = 0; c < direct.columns(); ++c) ASSERT_EQ(fed.cell(r, c), direct.cell(r, c)) << r << "," << c;
    EXPECT_EQ(fed.cursor().row, direct.cursor().row);
    EXPECT_EQ(fed.cursor().column, direct.cursor().column);
    EXPECT_EQ(fed.cursor().waitsToWrap, direct.cursor().waitsToWrap);
    EXPECT_EQ(fed.pen(), direct.pen());
    EXPECT_EQ(fed.altScreen(), direct.altScreen());
    EXPECT_EQ(fed.atBoundary(), direct.atBoundary());
    EXPECT_EQ(fed.modes().cursorKeys, direct.modes().cursorKeys);
}

// Hands `bytes` over as reads of random sizes, the way the event loop does.
void handOver(ShadowFeeder& feeder, const std::string& bytes, std::mt19937& random) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min<size_t>(1 + random() % 9000, bytes.size() - at);
        feeder.handOver(reinterpret_cast<const uint8_t*>(bytes.data()) + at, n);
        at += n;
    }
}

std::string randomOutput(std::mt19937& random, size_t length) {
    const std::string pieces[] = {"hello world ", "\r\n", "\x1b[1;31m", "\x1b[0m", "\x1b[5;7H", "\x1b[K",
                                  "\xe6\xbc\xa2\xe5\xad\x97", "\x1b[?1049h", "\x1b[?1049l", "\x1b[?1h", "\x1b[2J",
                                  "\x1b[38;5;200m", "e\xcc\x81", "\x1b]8;;http://x\x1b\\", "\x1b[3L", "\x1b["};
    std::string out;
    while (out.size() < length) {
        if (random() % 4 == 0) out += char(random() % 256);
        else out += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    }
    return out;
}

}  // namespace

TEST(ShadowFeeder, EndsWhereTheSameBytesFedDirectlyEnd) {
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        ShadowFeeder feeder;
        feeder.start(24, 80);
        ShadowScreen direct(24, 80);
        for (int piece = 0; piece < 10; ++piece) {
            // More than the ring holds at times, so that the reader waits for room.
            const std::string bytes = randomOutput(random, 1 + random() % (piece == 5 ? 3 * ShadowFeeder::ringBytes : 20000));
            handOver(feeder, bytes, random);
            direct.feed(bytes);
            if (random() % 2) {
                expectSame(feeder.settled(), direct);
                if (HasFatalFailure()) return;
            }
            // The owner's own feeds and resizes, between background ones.
            if (random() % 4 == 0) {
                feeder->resize(10 + int(random() % 30), 20 + int(random() % 100));
                direct.resize(feeder.settled().rows(), feeder.settled().columns());
            }
        }
        expectSame(*feeder, direct);
        EXPECT_TRUE(feeder.idle());
        if (HasFatalFailure()) return;
    }
}

TEST(ShadowFeeder, StopsAndStartsAgain) {
    std::mt19937 random(5);
    ShadowFeeder feeder;
    EXPECT_FALSE(feeder);
    feeder.start(5, 20);
    handOver(feeder, "one\r\ntwo", random);
    feeder.stop();   // takes what was handed over first
    EXPECT_EQ(feeder.settled().text(), "one\ntwo\n\n\n\n");
    feeder.start(5, 20);   // a new screen, and a new thread on the next read
    handOver(feeder, "three", random);
    EXPECT_EQ(feeder->text(), "three\n\n\n\n\n");
}
