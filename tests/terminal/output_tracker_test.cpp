// The output tracker, as the shadow screen's parser keeps it: where the
// child's stream stands, and the modes that the calculator must step around
// and put back.
#include "platform/terminal/output_tracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace terminal;

namespace {

// A shadow screen fed the bytes, and the tracker that reads it.
struct Fed {
    std::unique_ptr<ShadowScreen> shadow;
    OutputTracker tracker;
    bool atBoundary() const { return tracker.atBoundary(); }
    const TrackedModes& modes() const { return tracker.modes(); }
    bool lastWasCharacter() const { return tracker.lastWasCharacter(); }
};

Fed fed(const std::string& bytes, int columns = 80) {
    Fed f{std::make_unique<ShadowScreen>(25, columns), {}};
    f.tracker.attach(*f.shadow);
    f.shadow->feed(bytes);
    return f;
}

}  // namespace

TEST(OutputTracker, BoundariesBetweenSequencesAndCharacters) {
    struct Case {
        const char* bytes;
        bool boundary;
    };
    const Case cases[] = {
        {"plain text", true},
        {"\x1b", false},
        {"\x1b[", false},
        {"\x1b[31", false},
        {"\x1b[31m", true},
        {"\x1b(", false},
        {"\x1b(0", true},
        {"\xc3", false},
        {"\xc3\xa9", true},
        {"\xe2\x94", false},
        {"\xe2\x94\x80", true},
        {"\x1b]0;title", false},
        {"\x1b]0;title\x07", true},
        {"\x1b]0;title\x1b", false},
        {"\x1b]0;title\x1b\\", true},
        {"\x1bP1$r", false},
        {"\x1b[31\x18", true},    // CAN abandons the sequence
        {"\x1b[1\n", false},      // a control inside a sequence leaves it open
        {"\xc3x", true},          // a cut-short character ends there
    };
    for (const Case& c : cases) EXPECT_EQ(fed(c.bytes).atBoundary(), c.boundary) << c.bytes;
}

TEST(OutputTracker, FeedToBoundaryStopsRightAfterTheSequence) {
    // The event loop passes the bytes it is told to the shadow screen.
    Fed f = fed("ab\x1b[3");
    const std::string rest = "1mcd\x1b[0m";
    const auto* bytes = reinterpret_cast<const uint8_t*>(rest.data());
    EXPECT_EQ(f.tracker.feedToBoundary(bytes, rest.size()), 2u);
    EXPECT_FALSE(f.atBoundary());
    f.shadow->feed(bytes, 2);
    EXPECT_TRUE(f.atBoundary());
    EXPECT_EQ(f.tracker.feedToBoundary(bytes, rest.size()), 0u);
    EXPECT_EQ(f.shadow->pen().foreground, (Colour{1, 1}));
}

TEST(OutputTracker, ModesThatChangeWhereOutputLands) {
    EXPECT_TRUE(fed("\x1b[4h").modes().insert);
    EXPECT_FALSE(fed("\x1b[4h\x1b[4l").modes().insert);
    EXPECT_FALSE(fed("\x1b[?4h").modes().insert);   // DECSCLM, not IRM
    const TrackedModes several = fed("\x1b[?1;6;2004h").modes();
    EXPECT_TRUE(several.cursorKeys);
    EXPECT_TRUE(several.origin);
    EXPECT_TRUE(several.bracketedPaste);
    const TrackedModes margins = fed("\x1b[5;20r").modes();
    EXPECT_EQ(margins.marginTop, 5);
    EXPECT_EQ(margins.marginBottom, 20);
    EXPECT_EQ(fed("\x1b[?1000h\x1b[?1006h").modes().mouse, 2 | 64);
    EXPECT_EQ(fed("\x1b[?1000h\x1b[?1000l").modes().mouse, 0);
    EXPECT_TRUE(fed("\x1b=").modes().keypad);
}

TEST(OutputTracker, CharacterSetsAndShifts) {
    const TrackedModes graphics = fed("\x1b(0\x1b)A\x0e").modes();
    EXPECT_EQ(graphics.charset[0], '0');
    EXPECT_EQ(graphics.charset[1], 'A');
    EXPECT_EQ(graphics.shiftedIn, 1);
    EXPECT_EQ(fed("\x0e\x0f").modes().shiftedIn, 0);
    EXPECT_EQ(fed("\x1bn").modes().shiftedIn, 2);
}

TEST(OutputTracker, ResetsPutModesBack) {
    const TrackedModes soft = fed("\x1b[4h\x1b[?6h\x1b(0\x1b[3;9r\x1b[!p").modes();
    EXPECT_FALSE(soft.insert);
    EXPECT_FALSE(soft.origin);
    EXPECT_EQ(soft.charset[0], 'B');
    EXPECT_EQ(soft.marginTop, 0);
    // DECSTR puts back the keys' modes and the shifts too, each on its own.
    struct Case {
        const char* set;
        bool TrackedModes::*mode;
    };
    const Case keys[] = {{"\x1b[?1h", &TrackedModes::cursorKeys}, {"\x1b=", &TrackedModes::keypad}};
    for (const Case& c : keys) {
        EXPECT_TRUE(fed(c.set).modes().*c.mode) << c.set;
        EXPECT_FALSE(fed(std::string(c.set) + "\x1b[!p").modes().*c.mode) << c.set;
    }
    for (const char* shift : {"\x0e", "\x1bn", "\x1bo"}) {
        EXPECT_NE(fed(shift).modes().shiftedIn, 0) << testing::PrintToString(std::string(shift));
        EXPECT_EQ(fed(std::string(shift) + "\x1b[!p").modes().shiftedIn, 0) << testing::PrintToString(std::string(shift));
    }
    const TrackedModes designated = fed("\x1b)0\x1b*A\x1b+0\x1b[!p").modes();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(designated.charset[g], 'B') << "G" << g;
    const TrackedModes hard = fed("\x1b[?2004h\x1b[?1000h\x1b" "c").modes();
    EXPECT_FALSE(hard.bracketedPaste);
    EXPECT_EQ(hard.mouse, 0);
}

TEST(OutputTracker, KnowsWhetherTheCursorWaitsToWrap) {
    // Three columns: the third character leaves the cursor waiting.
    EXPECT_TRUE(fed("abc", 3).lastWasCharacter());
    EXPECT_FALSE(fed("ab", 3).lastWasCharacter());
    EXPECT_TRUE(fed("\x1b[31mx\xc3\xa9y", 3).lastWasCharacter());
    EXPECT_FALSE(fed("abc\r", 3).lastWasCharacter());
    EXPECT_FALSE(fed("abc\x1b[K", 3).lastWasCharacter());   // xterm: the erase ends the wait
    EXPECT_FALSE(fed("abc\xc3", 3).lastWasCharacter());      // inside a character
    EXPECT_FALSE(fed("\x1b[?7l").modes().autowrap);
}

TEST(OutputTracker, KeyboardModesTheProgramAsksFor) {
    EXPECT_EQ(fed("\x1b[>4;2m").modes().modifyOtherKeys, 2);
    EXPECT_EQ(fed("\x1b[>4;2m\x1b[>4m").modes().modifyOtherKeys, 0);
    EXPECT_EQ(fed("\x1b[>4;1m\x1b[>4n").modes().modifyOtherKeys, 0);
    // kitty's flags: a stack for each screen, pushed, set and popped.
    EXPECT_EQ(fed("\x1b[>1u").modes().kittyKeyboard, 1);
    EXPECT_EQ(fed("\x1b[>1u\x1b[>11u").modes().kittyKeyboard, 11);
    EXPECT_EQ(fed("\x1b[>1u\x1b[>11u\x1b[<u").modes().kittyKeyboard, 1);
    EXPECT_EQ(fed("\x1b[>1u\x1b[<5u").modes().kittyKeyboard, 0);
    EXPECT_EQ(fed("\x1b[>1u\x1b[=8;2u").modes().kittyKeyboard, 9);
    EXPECT_EQ(fed("\x1b[>15u\x1b[=2;3u").modes().kittyKeyboard, 13);
    EXPECT_EQ(fed("\x1b[>3u\x1b[?1049h").modes().kittyKeyboard, 0);
    EXPECT_EQ(fed("\x1b[>3u\x1b[?1049h\x1b[>1u\x1b[?1049l").modes().kittyKeyboard, 3);
    EXPECT_EQ(fed("\x1b[>3u\x1b" "c").modes().kittyKeyboard, 0);
}

TEST(OutputTracker, CountingToABoundaryAgreesWithTakingTheBytes) {
    // What the event loop is told (bytesToBoundary, before the bytes are
    // taken) against where the shadow stands taking them one by one.
    const std::string pieces[] = {"\x1b", "[", "3", "1", ";", "m", "]", "8", "\x07", "\\", "P", "_", "X", "^", "(", "0",
                                  "\xc3", "\xa9", "\xe6", "\xbc", "\xa2", "\xc2", "\x9b", "\x18", "a", "\n", "\x7f", "\xed", "\xb2", "\xff", "\xf0\x9f"};
    std::mt19937 random(5);
    for (OuterTerminal outer : {OuterTerminal::xterm, OuterTerminal::tmux, OuterTerminal::kitty}) {
        for (int round = 0; round < 200; ++round) {
            std::string bytes;
            for (int i = 0; i < 40; ++i) bytes += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            ShadowScreen counted(5, 20), stepped(5, 20);
            counted.setOuterTerminal(outer);
            stepped.setOuterTerminal(outer);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            const size_t half = bytes.size() / 2;
            counted.feed(data, half);
            stepped.feed(data, half);
            const size_t told = counted.bytesToBoundary(data + half, bytes.size() - half);
            EXPECT_EQ(stepped.feedToBoundary(data + half, bytes.size() - half), told) << testing::PrintToString(bytes);
        }
    }
}

TEST(OutputTracker, CountingToABoundaryInStringsAsEachTerminalEndsThem) {
    // ESC inside a string: kitty keeps it in an OSC (and an ESC after it),
    // the others end the string there.
    const std::string cases[] = {
        "\x1b]2;t\x1b\x1b[?1h\x1b!p\x1b\\z", "\x1b]2;t\x1b\x1b\\z", "\x1bPq\x1b\x1b[m\x1b\\z",
        "\x1b_a\x1b\x1b\x1b\\z", "\x1b]8;;u\x1bx\x07z", "\x1bXs\x1b\x1b" "Az",
    };
    for (OuterTerminal outer : {OuterTerminal::generic, OuterTerminal::xterm, OuterTerminal::tmux, OuterTerminal::kitty,
                                OuterTerminal::vte}) {
        for (const std::string& bytes : cases) {
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            for (size_t at = 1; at < bytes.size(); ++at) {
                ShadowScreen counted(5, 20), stepped(5, 20);
                counted.setOuterTerminal(outer);
                stepped.setOuterTerminal(outer);
                counted.feed(data, at);
                stepped.feed(data, at);
                const size_t told = counted.bytesToBoundary(data + at, bytes.size() - at);
                EXPECT_EQ(stepped.feedToBoundary(data + at, bytes.size() - at), told)
                    << testing::PrintToString(bytes) << " from " << at << ", outer " << int(outer);
            }
        }
    }
}
