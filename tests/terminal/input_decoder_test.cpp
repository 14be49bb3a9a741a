// The input decoder: every key form the calculator needs, the hot key,
// press / repeat / release, split reads, and bytes that are no keys.
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace terminal;

namespace {

// Feeds the input in one piece and drains the decoder. Bytes that could still begin something
// longer, such as a lone ESC, stay inside until expire() says that nothing follows. Pass false to
// see only what comes out without that timeout.
std::vector<Token> decodeAll(const std::string& input, bool expire = true) {
    InputDecoder decoder;
    decoder.feed(input);
    std::vector<Token> tokens;
    Token token;
    while (decoder.next(token)) tokens.push_back(token);
    if (expire) {
        decoder.expire();
        while (decoder.next(token)) tokens.push_back(token);
    }
    return tokens;
}

// One input and the single token it must give under the default hot key. The scan values are PC
// set 1 codes, and extended separates keys that share one: 0x48 with it is the Up arrow, without
// it the keypad's Up. Function keys have scan 0.
struct KeyCase {
    const char* input;
    uint8_t scan;
    bool extended;
    bool shift;
    KeyAction action;
    bool hotKey;
};

// The input must give exactly one token whose raw bytes equal it, so nothing may be lost or left
// over. Shift does not count as modified, which is why modified must be false even in the shifted
// rows. Inputs are C strings and so cannot hold a NUL.
void expectKey(const KeyCase& c) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    const std::vector<Token> tokens = decodeAll(c.input);
    // ASSERT leaves only this helper, so the caller's loop still goes on to the next row.
    ASSERT_EQ(tokens.size(), 1u);
    const Token& t = tokens[0];
    EXPECT_EQ(t.kind, TokenKind::key);
    EXPECT_EQ(t.key.scan, c.scan);
    EXPECT_EQ(t.key.extended, c.extended);
    EXPECT_EQ(t.key.shift, c.shift);
    EXPECT_EQ(t.action, c.action);
    EXPECT_EQ(t.hotKey, c.hotKey);
    EXPECT_FALSE(t.modified);
    EXPECT_EQ(t.raw(), c.input);
}

constexpr KeyAction P = KeyAction::press;
constexpr KeyAction R = KeyAction::repeat;
constexpr KeyAction U = KeyAction::release;

}  // namespace

TEST(InputDecoder, LegacyFormsOfTheCalculatorsKeys) {
    // A character stands for the key that types it on a US layout, so '*' is the 8 key, 0x09, with
    // Shift. These forms carry no event type, hence every row is a press. Look-alikes must stay
    // apart: "\r" is the main Enter, while ESC O M is the keypad's, with the same scan but
    // extended.
    const KeyCase cases[] = {
        {"0", 0x0B, false, false, P, false},
        {"1", 0x02, false, false, P, false},
        {"9", 0x0A, false, false, P, false},
        {".", 0x34, false, false, P, false},
        {"+", 0x0D, false, true, P, false},
        {"-", 0x0C, false, false, P, false},
        {"*", 0x09, false, true, P, false},
        {"/", 0x35, false, false, P, false},
        {"\r", 0x1C, false, false, P, false},
        {"[", 0x1A, false, false, P, false},
        {"]", 0x1B, false, false, P, false},
        {"a", 0x1E, false, false, P, false},
        {"s", 0x1F, false, false, P, false},
        {"w", 0x11, false, false, P, false},
        {"z", 0x2C, false, false, P, false},
        {"i", 0x17, false, false, P, false},
        {"j", 0x24, false, false, P, false},
        {"k", 0x25, false, false, P, false},
        {"m", 0x32, false, false, P, false},
        {"A", 0x1E, false, true, P, false},
        {"\x1b[A", 0x48, true, false, P, false},
        {"\x1b[B", 0x50, true, false, P, false},
        {"\x1b[C", 0x4D, true, false, P, false},
        {"\x1b[D", 0x4B, true, false, P, false},
        {"\x1bOA", 0x48, true, false, P, false},   // application cursor keys
        {"\x1b[H", 0x47, true, false, P, false},
        {"\x1b[F", 0x4F, true, false, P, false},
        {"\x1b[1~", 0x47, true, false, P, false},
        {"\x1b[4~", 0x4F, true, false, P, false},
        {"\x1b[2~", 0x52, true, false, P, false},
        {"\x1b[3~", 0x53, true, false, P, false},
        {"\x1b[5~", 0x49, true, false, P, false},
        {"\x1b[6~", 0x51, true, false, P, false},
        {"\x1bOp", 0x52, false, false, P, false},  // application keypad 0
        {"\x1bOy", 0x49, false, false, P, false},  // application keypad 9
        {"\x1bOn", 0x53, false, false, P, false},
        {"\x1bOM", 0x1C, true, false, P, false},
        {"\x1bOk", 0x4E, false, false, P, false},
        {"\x1bOo", 0x35, true, false, P, false},
        {"\x1b[24~", 0, false, false, P, true},     // F12, the hot key unless told otherwise
        {"\x1b[24;2~", 0, false, true, P, false},   // Shift+F12 is another key
    };
    for (const KeyCase& c : cases) expectKey(c);
}

TEST(InputDecoder, KittyFormsWithEventTypes) {
    // The form is key code ; modifiers : event. Modifiers are sent as 1 plus a bit set, so 2 is
    // Shift and 129 is Num Lock's own state (128), which must not mark a key as modified. Event 2
    // is a repeat and 3 a release; without one it is a press. A hot key's release counts whatever
    // Shift does, though a press of Shift+F12 does not.
    const KeyCase cases[] = {
        {"\x1b[97u", 0x1E, false, false, P, false},
        {"\x1b[97;1:2u", 0x1E, false, false, R, false},
        {"\x1b[97;1:3u", 0x1E, false, false, U, false},
        {"\x1b[105;2u", 0x17, false, true, P, false},     // Shift+I
        {"\x1b[61;2u", 0x0D, false, true, P, false},      // Shift+= gives '+'
        {"\x1b[13u", 0x1C, false, false, P, false},
        {"\x1b[57399u", 0x52, false, false, P, false},    // KP_0
        {"\x1b[57408u", 0x49, false, false, P, false},    // KP_9
        {"\x1b[57409u", 0x53, false, false, P, false},    // KP_DECIMAL
        {"\x1b[57413u", 0x4E, false, false, P, false},    // KP_ADD
        {"\x1b[57414u", 0x1C, true, false, P, false},     // KP_ENTER
        {"\x1b[57419;1:2u", 0x48, false, false, R, false},  // KP_UP held
        {"\x1b[1;1:2A", 0x48, true, false, R, false},
        {"\x1b[1;1:3D", 0x4B, true, false, U, false},
        {"\x1b[57360u", 0x45, false, false, P, true},     // Num Lock
        {"\x1b[57360;129:3u", 0x45, false, false, U, true},
        {"\x1b[24;1:3~", 0, false, false, U, true},
        {"\x1b[24;2:3~", 0, false, true, U, true},   // F12 let go after Shift
        {"\x1b[5;1:2~", 0x49, true, false, R, false},
    };
    for (const KeyCase& c : cases) expectKey(c);
}

TEST(InputDecoder, FunctionKeysInEveryFormAndTheChosenHotKey) {
    struct Case {
        const char* input;
        uint8_t function;
        uint8_t modifiers;
    };
    // The parameter less one is the bit set: 7 gives 6, which is Alt (2) and Ctrl (4), and 129
    // gives 128, which is dropped. The numbers before '~' have gaps, so 15 is F5 but 21 is F10.
    // The endings '^' and '@' carry the modifiers in the final byte instead of a parameter.
    const Case cases[] = {
        {"\x1bOP", 1, 0}, {"\x1bOS", 4, 0}, {"\x1b[P", 1, 0}, {"\x1b[1;2Q", 2, modShift}, {"\x1b[R", 3, 0}, {"\x1b[1;1:3R", 3, 0},
        {"\x1b[13~", 3, 0}, {"\x1b[15~", 5, 0}, {"\x1b[15;5~", 5, modCtrl}, {"\x1b[21;3~", 10, modAlt},
        {"\x1b[23;7~", 11, modCtrl | modAlt}, {"\x1b[24;129~", 12, 0},   // Num Lock on: no modifier
        {"\x1b[24^", 12, modCtrl}, {"\x1b[24@", 12, modCtrl | modShift},
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = decodeAll(c.input);
        ASSERT_EQ(tokens.size(), 1u) << c.input;
        EXPECT_EQ(tokens[0].kind, TokenKind::key) << c.input;
        EXPECT_EQ(tokens[0].function, c.function) << c.input;
        EXPECT_EQ(tokens[0].modifiers, c.modifiers) << c.input;
    }
    struct HotCase {
        const char* name;
        const char* input;
        bool hot;
    };
    // A press must match the modifiers exactly: 1;5P is Ctrl+F1 and does not satisfy ctrl+alt+F1.
    // A release needs only the right key. Num Lock works beside a chosen function key, but
    // choosing numlock turns F12 off.
    const HotCase hotCases[] = {
        {"shift+F5", "\x1b[15;2~", true},   {"shift+F5", "\x1b[15~", false},
        {"shift+F5", "\x1b[24~", false},    {"shift+F5", "\x1b[57360u", true},
        {"shift+F5", "\x1b[15;1:3~", true},  // its release, Shift let go first
        {"ctrl+alt+F1", "\x1b[1;7P", true}, {"ctrl+alt+F1", "\x1b[1;5P", false},
        {"numlock", "\x1b[24~", false},     {"numlock", "\x1b[57360;129u", true},
        {"F2", "\x1bOQ", true},
    };
    for (const HotCase& c : hotCases) {
        HotKey key;
        ASSERT_TRUE(parseHotKey(c.name, key)) << c.name;
        InputDecoder decoder;
        // The decoder marks hot keys itself, so the choice has to be set before the bytes are
        // decoded; otherwise F12 applies.
        decoder.setHotKey(key);
        decoder.feed(c.input);
        Token token;
        ASSERT_TRUE(decoder.next(token));
        EXPECT_EQ(token.hotKey, c.hot) << c.name << " " << c.input;
    }
}

TEST(InputDecoder, ModifiedKeysAreMarked) {
    // Ctrl and Alt mark a key, in the parameter forms as well as in the old ones: byte 0x01 is
    // Ctrl+A, and ESC before a letter is Alt. That literal is in two parts because "\x1ba" would
    // be read as one hex escape.
    for (const char* input : {"\x1b[97;5u", "\x1b[97;3u", "\x01", "\x1b" "a", "\x1b[1;5A"}) {
        const std::vector<Token> tokens = decodeAll(input);
        ASSERT_EQ(tokens.size(), 1u) << input;
        EXPECT_TRUE(tokens[0].modified) << input;
    }
}

TEST(InputDecoder, SequencesSplitAcrossReadsWaitForTheirEnd) {
    // The mouse report is the tricky one: ESC [ M looks finished at the M, but three more bytes
    // belong to it.
    for (const std::string input : {"\x1b[24~", "\x1b[57360;1:3u", "\x1bOA", "\xe2\x82\xac", "\x1b[M !!"}) {
        InputDecoder decoder;
        Token token;
        // Every byte but the last goes in alone and must give no token, while holdingPartial()
        // tells the caller that something is waiting.
        for (size_t i = 0; i + 1 < input.size(); ++i) {
            decoder.feed(input.substr(i, 1));
            EXPECT_FALSE(decoder.next(token)) << "after byte " << i;
            EXPECT_TRUE(decoder.holdingPartial());
        }
        decoder.feed(input.substr(input.size() - 1));
        // The last byte completes the token without any call to expire().
        ASSERT_TRUE(decoder.next(token));
        EXPECT_EQ(token.raw(), input);
        EXPECT_FALSE(decoder.holdingPartial());
    }
}

TEST(InputDecoder, LoneEscapeIsTheEscapeKeyOnceNothingFollows) {
    InputDecoder decoder;
    Token token;
    decoder.feed("\x1b");
    // ESC also begins every sequence, so it cannot be reported as a key until more bytes or
    // expire() settle it.
    EXPECT_FALSE(decoder.next(token));
    decoder.expire();
    ASSERT_TRUE(decoder.next(token));
    EXPECT_EQ(token.kind, TokenKind::key);
    EXPECT_EQ(token.key.scan, 0x01);
    // Two escapes in a row: the first stands alone at once.
    const std::vector<Token> two = decodeAll("\x1b\x1b[A", false);
    // No expire() was called here: the second ESC is what settles the first, and it then begins
    // the Up arrow.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].key.scan, 0x01);
    EXPECT_EQ(two[1].key.scan, 0x48);
}

TEST(InputDecoder, NonKeysAreClassified) {
    struct Case {
        const char* input;
        TokenKind kind;
    };
    // Some forms differ only in detail. ESC [ M takes three raw bytes of any value, even ones that
    // are not UTF-8, while the '<' and the three-number forms are decimal. A final R with 12;40 is
    // a cursor position, though R alone is F3. An unknown sequence such as ESC [ 99 x must still
    // come out whole, so that its digits are not taken for typed keys.
    const Case cases[] = {
        {"\x1b[M !!", TokenKind::mouse},
        {"\x1b[M\xff\xfe\xfd", TokenKind::mouse},
        {"\x1b[<0;10;5M", TokenKind::mouse},
        {"\x1b[<0;10;5m", TokenKind::mouse},
        {"\x1b[32;10;5M", TokenKind::mouse},
        {"\x1b[I", TokenKind::focus},
        {"\x1b[?0u", TokenKind::kittyFlags},
        {"\x1b[?62;22c", TokenKind::deviceAttributes},
        {"\x1b[12;40R", TokenKind::cursorPosition},
        {"\xc3\xa9", TokenKind::text},
        {"\xff", TokenKind::other},
        {"\x1b[99x", TokenKind::other},
    };
    for (const Case& c : cases) {
        const std::vector<Token> tokens = decodeAll(c.input);
        ASSERT_EQ(tokens.size(), 1u) << c.input;
        EXPECT_EQ(tokens[0].kind, c.kind) << c.input;
        EXPECT_EQ(tokens[0].raw(), c.input);
    }
    const std::vector<Token> answer = decodeAll("\x1b[12;40R");
    // The answer gives the row first, then the column.
    EXPECT_EQ(answer[0].row, 12u);
    EXPECT_EQ(answer[0].column, 40u);
}

TEST(InputDecoder, Utf8CharactersOfEveryLengthAreOneTextToken) {
    // The first and last code point of each length, F4 8F BF BF (U+10FFFF)
    // the last of all; a character cut short is its lead alone, then the rest.
    const char* whole[] = {"\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xef\xbf\xbf", "\xf0\x90\x80\x80",
                           "\xf4\x8f\xbf\xbf"};
    for (const char* c : whole) {
        const std::vector<Token> tokens = decodeAll(c);
        ASSERT_EQ(tokens.size(), 1u) << testing::PrintToString(std::string(c));
        EXPECT_EQ(tokens[0].kind, TokenKind::text);
        EXPECT_EQ(tokens[0].raw(), c);
    }
    // F4 8F BF needs one more continuation byte and 'A' is none. The three bytes held so far come
    // out together, and 'A' is then decoded afresh instead of being swallowed.
    const std::vector<Token> cut = decodeAll("\xf4\x8f\xbf" "A");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].kind, TokenKind::other);
    EXPECT_EQ(cut[0].raw(), "\xf4\x8f\xbf");
    EXPECT_EQ(cut[1].raw(), "A");
    // F5 would lie above U+10FFFF, and C0 could only begin an overlong form. Such a byte is a
    // token of length 1, so the decoder does not wait for a character that cannot come.
    for (const char* lead : {"\xf5\x80\x80\x80", "\xc0\x80"}) {   // no lead byte of UTF-8
        const std::vector<Token> tokens = decodeAll(lead);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens[0].kind, TokenKind::other);
        EXPECT_EQ(tokens[0].length, 1);
    }
}

TEST(InputDecoder, PasteContentIsNeverAKey) {
    // The pasted text holds an F12 sequence and a carriage return, which would be the hot key and
    // Enter if typed.
    const std::string input = "\x1b[200~1+\x1b[24~\r\x1b[201~k";
    // Every cut is tried, also inside the two paste markers. At 0 and at input.size() one of the
    // two feeds is empty, which must do no harm.
    for (size_t split = 0; split <= input.size(); ++split) {
        InputDecoder decoder;
        std::vector<Token> tokens;
        Token token;
        decoder.feed(input.substr(0, split));
        while (decoder.next(token)) tokens.push_back(token);
        decoder.feed(input.substr(split));
        while (decoder.next(token)) tokens.push_back(token);
        std::string joined;
        for (const Token& t : tokens) joined += t.raw();
        EXPECT_EQ(joined, input) << "split at " << split;
        ASSERT_FALSE(tokens.empty());
        // How many paste tokens there are may vary with the split, so only their kind and the
        // joined bytes are fixed.
        for (size_t i = 0; i + 1 < tokens.size(); ++i) EXPECT_EQ(tokens[i].kind, TokenKind::paste);
        EXPECT_EQ(tokens.back().kind, TokenKind::key);   // the 'k' after the paste
        EXPECT_FALSE(decoder.inPaste());
    }
}

TEST(InputDecoder, GarbageComesThroughByteForByte) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(4);
    // These bytes begin, separate or end sequences. Three in four are drawn from here and the rest
    // from all 256 values, so half-formed sequences are common.
    const std::string alphabet = "\x1b[O;:?<u~0123456789AMRP]\\\x07\x18\x80\xc3\xa9\xff ";
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i)
            input += random() % 4 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
        InputDecoder decoder;
        std::string joined;
        Token token;
        for (size_t at = 0; at < input.size();) {
            // A piece may reach past the end: substr clamps it, and at then ends the loop.
            const size_t piece = 1 + random() % 7;
            decoder.feed(input.substr(at, piece));
            at += piece;
            while (decoder.next(token)) {
                // An empty token would make no progress and could keep this loop running forever.
                EXPECT_GT(token.length, 0);
                EXPECT_LE(token.length, maxTokenBytes);
                joined += token.raw();
            }
        }
        decoder.expire();
        while (decoder.next(token)) joined += token.raw();
        // After expire() and a full drain nothing may be held back, or the last bytes typed would
        // be lost.
        EXPECT_FALSE(decoder.holdingPartial());
        EXPECT_EQ(joined, input);
    }
}

TEST(InputDecoder, EndlessSequenceIsCutIntoBoundedTokens) {
    // The sequence is 503 bytes long. A token's size must not grow with it, and no piece, the
    // final '~' included, may pass for the hot key.
    const std::string input = "\x1b[" + std::string(500, '1') + "~";
    std::string joined;
    for (const Token& t : decodeAll(input)) {
        EXPECT_LE(t.length, maxTokenBytes);
        EXPECT_FALSE(t.hotKey);
        joined += t.raw();
    }
    EXPECT_EQ(joined, input);
}

TEST(InputDecoder, AnswersThatNameTheTerminal) {
    const std::vector<Token> tokens =
        decodeAll("\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?1047;2$y\x1b[?1049;0$y\x1b]11;rgb:0/0/0\x07");
    // Five answers arrive in one read and must be told apart by their own endings, with no gap or
    // timeout between them.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].kind, TokenKind::terminalVersion);
    EXPECT_EQ(tokens[0].raw(), "\x1bP>|XTerm(379)\x1b\\");
    EXPECT_EQ(tokens[1].kind, TokenKind::secondaryAttributes);
    EXPECT_EQ(tokens[1].values[0], 41u);
    EXPECT_EQ(tokens[1].values[1], 379u);
    EXPECT_EQ(tokens[2].kind, TokenKind::modeReport);
    // A mode report gives the mode, then its state: 2 is reset, and 0 means the terminal does not
    // know the mode.
    EXPECT_EQ(tokens[2].values[0], 1047u);
    EXPECT_EQ(tokens[2].values[1], 2u);
    EXPECT_EQ(tokens[3].values[0], 1049u);
    EXPECT_EQ(tokens[3].values[1], 0u);
    EXPECT_EQ(tokens[4].kind, TokenKind::controlString);   // an OSC answer, ended by BEL
}

TEST(InputDecoder, ControlStringsAreNeverKeys) {
    // A long answer goes in several tokens, an ST split across them stays
    // whole, and an ESC that starts something else ends the string.
    for (size_t length : {10u, 60u, 61u, 62u, 63u, 200u}) {
        // A finished string, the key k, a string without an end, then F12. The five bytes before
        // the q's put the terminator at offset 5 + length, so lengths 60 to 63 move it one byte at
        // a time, from 65 to 68, against the place where tokens are cut.
        const std::string input = "\x1bP1$r" + std::string(length, 'q') + "\x1b\\k\x1b]0;x\x1b[24~";
        for (size_t split : {size_t(1), size_t(7), input.size() / 2}) {
            InputDecoder decoder;
            std::vector<Token> tokens;
            Token token;
            decoder.feed(input.substr(0, split));
            while (decoder.next(token)) tokens.push_back(token);
            decoder.feed(input.substr(split));
            while (decoder.next(token)) tokens.push_back(token);
            std::string joined;
            for (const Token& t : tokens) joined += t.raw();
            EXPECT_EQ(joined, input);
            ASSERT_GE(tokens.size(), 3u);
            // The number of string tokens depends on length and split, so the last three tokens
            // are checked from the back and everything before them must be string.
            for (size_t i = 0; i + 3 < tokens.size(); ++i) EXPECT_EQ(tokens[i].kind, TokenKind::controlString);
            EXPECT_EQ(tokens[tokens.size() - 3].raw(), "k") << length << " " << split;
            EXPECT_EQ(tokens[tokens.size() - 2].raw(), "\x1b]0;x");
            // The ESC of F12 ends the open string and still begins its own sequence, so an
            // unfinished string cannot swallow the hot key.
            EXPECT_TRUE(tokens.back().hotKey);
            EXPECT_FALSE(decoder.inString());
        }
    }
}

TEST(InputDecoder, AltWithAStringCharacterIsAKeyWhenNoStringFollows) {
    InputDecoder decoder;
    Token token;
    decoder.feed("\x1b]ab");
    // ESC ] may open a control string or be Alt+], so nothing is given out while the end could
    // still come.
    EXPECT_FALSE(decoder.next(token));
    // One expire() settles it for all the bytes held: ESC ] becomes the modified key, and "ab" is
    // decoded again as two plain keys.
    decoder.expire();
    ASSERT_TRUE(decoder.next(token));
    EXPECT_EQ(token.raw(), "\x1b]");
    EXPECT_TRUE(token.modified);
    ASSERT_TRUE(decoder.next(token));
    EXPECT_EQ(token.raw(), "a");
    EXPECT_EQ(token.kind, TokenKind::key);
    ASSERT_TRUE(decoder.next(token));
    EXPECT_EQ(token.raw(), "b");
    EXPECT_FALSE(decoder.next(token));
}
