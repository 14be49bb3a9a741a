// Key tokens to scan codes, and the small BIOS from scan codes to key words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/input_decoder.h"
#include "platform/terminal/key_tables.h"
#include "platform/terminal/keyboard_bios.h"
#include "platform/terminal/scan_encoder.h"

using namespace terminal;

namespace {

// The keyboard bytes a terminal input gives, group by group.
std::vector<std::vector<uint8_t>> scansFor(const std::string& input, bool releasesReported,
                                           ScanEncoder* shared = nullptr) {
    ScanEncoder local;
    // A shared encoder carries its state, such as a Shift still held down, from one call to the
    // next. Without one, each call starts with no key down.
    ScanEncoder& encoder = shared != nullptr ? *shared : local;
    encoder.setReleasesReported(releasesReported);
    InputDecoder decoder;
    decoder.feed(input);
    std::vector<std::vector<uint8_t>> out;
    Token token;
    ScanGroup groups[2];
    while (decoder.next(token)) {
        const int n = encoder.encode(token, groups);
        // One token gives none, one or two groups. Only the first `length` bytes of a group belong
        // to it, so the copy stops there.
        for (int i = 0; i < n; ++i) out.emplace_back(groups[i].bytes, groups[i].bytes + groups[i].length);
    }
    return out;
}

// BIOS words for a run of keyboard bytes.
std::vector<uint16_t> wordsFor(const std::vector<uint8_t>& bytes, bool numLock) {
    KeyboardBios bios;
    bios.setNumLock(numLock);
    // The second argument, true, has the key stored for popKey(). With false a key leaves no word
    // behind.
    for (uint8_t b : bytes) bios.take(b, true);
    std::vector<uint16_t> words;
    while (bios.hasKey()) words.push_back(bios.popKey());
    return words;
}

using Groups = std::vector<std::vector<uint8_t>>;

}  // namespace

// A release is the make code with bit 7 set: 0x25 becomes 0xA5. For a cursor key the 0xE0 prefix
// is sent again and only the second byte changes, 0x48 to 0xC8.
TEST(ScanEncoder, LegacyPressesAreFollowedByTheirRelease) {
    EXPECT_EQ(scansFor("k", false), (Groups{{0x25}, {0xA5}}));
    EXPECT_EQ(scansFor("\x1b[A", false), (Groups{{0xE0, 0x48}, {0xE0, 0xC8}}));
    EXPECT_EQ(scansFor("\x1b[24~", false), (Groups{{0x45}, {0xC5}}));
}

// The three calls must share one encoder and keep this order. '+' needs Shift, so 0x2A precedes
// 0x0D, and the release 0x8D leaves Shift down. '*' finds it held and sends no 0x2A. '1' needs it
// up, so 0xAA comes before 0x02 in the same group.
TEST(ScanEncoder, ShiftGoesDownAndUpAroundTheKeysThatNeedIt) {
    ScanEncoder encoder;
    EXPECT_EQ(scansFor("+", false, &encoder), (Groups{{0x2A, 0x0D}, {0x8D}}));
    EXPECT_EQ(scansFor("*", false, &encoder), (Groups{{0x09}, {0x89}}));   // still held
    EXPECT_EQ(scansFor("1", false, &encoder), (Groups{{0xAA, 0x02}, {0x82}}));
}

TEST(ScanEncoder, ReportedEventsGiveMakeRepeatAndBreak) {
    // The number after the colon is the event: 2 repeats the make code, 3 gives the break.
    EXPECT_EQ(scansFor("\x1b[105u\x1b[105;1:2u\x1b[105;1:2u\x1b[105;1:3u", true),
              (Groups{{0x17}, {0x17}, {0x17}, {0x97}}));
    // A release with no press before it still gives its break code.
    EXPECT_EQ(scansFor("\x1b[1;1:3B", true), (Groups{{0xE0, 0xD0}}));
    EXPECT_EQ(scansFor("\x1b[57360u\x1b[57360;1:3u", true), (Groups{{0x45}, {0xC5}}));
}

TEST(ScanEncoder, ModifiedKeysAndNonKeysGiveNothing) {
    // Ctrl+A in both its forms, a mouse report, a letter outside ASCII and a pasted '1', which
    // when typed would give 0x02.
    EXPECT_TRUE(scansFor("\x1b[97;5u\x01\x1b[<0;1;1M\xc3\xa9\x1b[200~1\x1b[201~", false).empty());
}

TEST(KeyboardBios, KeyWordsAsInt16hGivesThem) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool numLock;
        uint16_t word;
    };
    // The high byte of a word is the scan code and the low byte the character, 0 where the key has
    // none: 0x02 and '1' (0x31) make 0x0231.
    const Case cases[] = {
        {{0x02, 0x82}, true, 0x0231},               // main '1'
        {{0x2A, 0x0D, 0x8D, 0xAA}, true, 0x0D2B},   // Shift+= is '+'
        {{0x2A, 0x09}, true, 0x092A},               // Shift+8 is '*'
        {{0x1C}, true, 0x1C0D},                     // Enter
        {{0xE0, 0x1C}, true, 0x1C0D},               // grey Enter
        {{0xE0, 0x35}, true, 0x352F},               // grey '/'
        {{0x48}, true, 0x4838},                     // pad 8 with Num Lock
        {{0x48}, false, 0x4800},                    // pad 8 without: Up
        {{0x2A, 0x52}, true, 0x5200},               // Shift+pad 0: Insert
        {{0x2A, 0x47}, true, 0x4700},               // Shift+pad 7: Home
        {{0x53}, true, 0x532E},                     // pad '.'
        {{0x4E}, true, 0x4E2B},                     // pad '+'
        {{0xE0, 0x47}, true, 0x4700},               // grey Home, Num Lock or not
        {{0xE0, 0x51}, true, 0x5100},               // grey PgDn
        {{0xE0, 0x48}, true, 0x4800},               // grey Up
        {{0x1E}, true, 0x1E61},                     // 'a'
        {{0x2A, 0x1E}, true, 0x1E41},               // 'A'
        {{0x1A}, true, 0x1A5B},                     // '['
    };
    for (const Case& c : cases) {
        const std::vector<uint16_t> words = wordsFor(c.bytes, c.numLock);
        // Exactly one word, so prefixes, Shift and breaks must store nothing: 0x2A 0x0D 0x8D 0xAA
        // is four bytes but one key. It also guards words[0] against an empty vector.
        ASSERT_EQ(words.size(), 1u) << std::hex << c.word;
        EXPECT_EQ(words[0], c.word);
    }
}

TEST(KeyboardBios, NumLockTogglesOnItsFirstMakeOnly) {
    KeyboardBios bios;
    bios.take(0x45, false);
    EXPECT_TRUE(bios.numLock());
    bios.take(0x45, false);   // typematic repeat
    EXPECT_TRUE(bios.numLock());
    // The break ends the repeat, so the next 0x45 counts as a new press and toggles again.
    bios.take(0xC5, false);
    bios.take(0x45, false);
    EXPECT_FALSE(bios.numLock());
    EXPECT_FALSE(bios.hasKey());
}

TEST(KeyboardBios, KeysForTheProgramUnderneathAreNotStored) {
    KeyboardBios bios;
    bios.take(0x02, false);
    EXPECT_FALSE(bios.hasKey());
    bios.take(0x2A, false);   // but Shift is followed
    bios.take(0x1E, true);
    // 0x41 is 'A'. Had the Shift make been ignored, the word would be 0x1E61.
    EXPECT_EQ(bios.popKey(), 0x1E41);
}

TEST(KeyboardBios, AFullBufferDropsFurtherKeys) {
    KeyboardBios bios;
    // No break comes between the makes, so typematic repeats are stored as keys too, until the
    // buffer is full.
    for (int i = 0; i < 20; ++i) bios.take(0x02, true);
    int count = 0;
    while (bios.hasKey()) {
        EXPECT_EQ(bios.popKey(), 0x0231);
        ++count;
    }
    // The first 15 of the 20 stay and the last five are lost; nothing older is overwritten.
    EXPECT_EQ(count, 15);
}
