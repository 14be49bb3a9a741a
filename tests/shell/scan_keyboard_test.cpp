// The in-memory BIOS behind the keyboard handler, and the script tokens.
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "tests/shell/shell_fixture.h"

namespace {

struct BiosCase {
    bool numLock;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> words;
};

// The words the BIOS stores for `bytes`. With Num Lock on the calculator is
// counted as up, so nothing pops up (and I, J, K, M would be taken).
std::vector<uint16_t> wordsFor(bool numLock, const std::vector<uint8_t>& bytes) {
    memory::setNumLock(numLock);
    calc.busy = numLock ? 1 : 0;
    for (uint8_t byte : bytes) scan::deliverByte(byte);
    calc.busy = 0;
    std::vector<uint16_t> words;
    while (memory::keysQueued() != 0) words.push_back(platform::readKey());
    return words;
}

using Bios = ShellTest;

TEST_F(Bios, KeysTheCalculatorUses) {
    const BiosCase cases[] = {
        // Number pad with Num Lock on: digits and '.'
        {true, {0x47, 0xC7, 0x4C, 0xCC, 0x52, 0xD2, 0x53, 0xD3}, {0x4737, 0x4C35, 0x5230, 0x532E}},
        // ... and with Shift: Insert, Delete, Home, End, PgUp, PgDn
        {true, {0x2A, 0x52, 0x53, 0x47, 0x4F, 0x49, 0x51, 0xAA}, {0x5200, 0x5300, 0x4700, 0x4F00, 0x4900, 0x5100}},
        {true, {0x36, 0x52, 0xB6, 0x52}, {0x5200, 0x5230}},   // right Shift, released
        // Num Lock off: cursor keys; the centre key gives nothing; Shift gives digits
        {false, {0x48, 0x4C, 0x2A, 0x48, 0xAA}, {0x4800, 0x4838}},
        // The pad's operators whatever Num Lock says
        {false, {0x37, 0x4A, 0x4E}, {0x372A, 0x4A2D, 0x4E2B}},
        // Grey keys after E0h, with the keyboard's fake shifts around them
        {true, {0xE0, 0x2A, 0xE0, 0x52, 0xE0, 0xD2, 0xE0, 0xAA, 0x52}, {0x5200, 0x5230}},
        {true, {0xE0, 0x1C, 0xE0, 0x35, 0xE0, 0x53, 0xE0, 0x47}, {0x1C0D, 0x352F, 0x5300, 0x4700}},
        // Main keyboard
        {false, {0x02, 0x0B, 0x34, 0x35, 0x1A, 0x1B, 0x1C, 0x0C}, {0x0231, 0x0B30, 0x342E, 0x352F, 0x1A5B, 0x1B5D, 0x1C0D, 0x0C2D}},
        {false, {0x1E, 0x1F, 0x11, 0x2C, 0x17, 0x24, 0x25, 0x32}, {0x1E61, 0x1F73, 0x1177, 0x2C7A, 0x1769, 0x246A, 0x256B, 0x326D}},
        {false, {0x2A, 0x09, 0x0D, 0x1E, 0xAA}, {0x092A, 0x0D2B, 0x1E41}},
        // Caps Lock: letters only, once per press
        {false, {0x3A, 0x3A, 0xBA, 0x1E, 0x02, 0x2A, 0x1E, 0xAA}, {0x1E41, 0x0231, 0x1E61}},
        // Releases and unknown codes give nothing
        {false, {0x82, 0x9E, 0x3B, 0x1D, 0x38, 0x00, 0xFF}, {}},
    };
    for (const BiosCase& c : cases) {
        SetUp();
        EXPECT_EQ(wordsFor(c.numLock, c.bytes), c.words) << "case starting " << std::hex << int(c.bytes[0]);
    }
}

TEST_F(Bios, NumLockTogglesOnceAPress) {
    calc.busy = 1;   // up already: the toggles start no pop-up
    for (uint8_t byte : {0x45, 0x45, 0x45}) scan::deliverByte(byte);
    EXPECT_TRUE(platform::numLockOn()) << "typematic repeats do not toggle";
    for (uint8_t byte : {0xC5, 0x45, 0x45, 0xC5}) scan::deliverByte(byte);
    EXPECT_FALSE(platform::numLockOn());
    calc.busy = 0;
}

TEST_F(Bios, PauseKeyIsNotNumLock) {
    wordsFor(false, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
    EXPECT_FALSE(platform::numLockOn());
    EXPECT_EQ(wordsFor(false, {0x02}), (std::vector<uint16_t>{0x0231}));
}

TEST_F(Bios, BufferHoldsFifteenKeys) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 20; ++i) bytes.push_back(uint8_t(0x02 + i % 9));
    EXPECT_EQ(wordsFor(false, bytes).size(), 15u);
}

TEST_F(Bios, AnyByteSequenceIsSafe) {
    // Every byte after every byte, through the handler with the calculator
    // down and Num Lock off (a pop-up closes at once: no script is left), and
    // again with it counted as up.
    for (int busy = 0; busy <= 1; ++busy) {
        SetUp();
        calc.busy = uint8_t(busy);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                scan::deliverByte(uint8_t(a));
                scan::deliverByte(uint8_t(b));
                memory::setNumLock(false);
                while (memory::keysQueued() != 0) platform::readKey();
            }
        }
        EXPECT_EQ(calc.busy, busy) << "the handler left busy as it found it";
        calc.busy = 0;
        EXPECT_EQ(calc.popupPending, 0);
        EXPECT_TRUE(screenAsBefore());
    }
}

TEST(ScriptTokens, Parse) {
    struct Case {
        const char* token;
        bool ok;
        scan::Item::Kind kind = scan::Item::pass;
        uint8_t value = 0;
    };
    const Case cases[] = {
        {"45", true, scan::Item::byte, 0x45}, {"c5", true, scan::Item::byte, 0xC5},
        {"E0", true, scan::Item::byte, 0xE0}, {"0", true, scan::Item::byte, 0},
        {"pass", true, scan::Item::pass, 0}, {"idle", true, scan::Item::idle, 0},
        {"indos=1", true, scan::Item::inDosOn, 0}, {"indos=0", true, scan::Item::inDosOff, 0},
        {"mode=7", true, scan::Item::videoMode, 7}, {"mode=255", true, scan::Item::videoMode, 255},
        {"", false}, {"123", false}, {"g0", false}, {"0x45", false}, {"PASS", false},
        {"indos=2", false}, {"mode=256", false}, {"mode=", false}, {"mode=-1", false},
    };
    for (const Case& c : cases) {
        scan::Item item{scan::Item::pass, 0};
        const bool ok = scan::parseToken(c.token, item);
        EXPECT_EQ(ok, c.ok) << "'" << c.token << "'";
        if (ok && c.ok) {
            EXPECT_EQ(item.kind, c.kind) << c.token;
            EXPECT_EQ(item.value, c.value) << c.token;
        }
    }
    EXPECT_FALSE(scan::setScript("45 c5 bogus"));
    EXPECT_TRUE(scan::setScript("  45\tc5\n pass  "));
}

}  // namespace
