// Code page 437 as Unicode and UTF-8, and the key tokens of the script tool.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/common/cp437.h"
#include "tools/numlet_script/key_tokens.h"

namespace {

// Checks the code page 437 conversions and the parser of script key tokens against tables of
// expected results. The conversions are also held against each other over all 256 codes: utf8Of
// turns a code into UTF-8, decode turns that back into a character, and the result must equal what
// cp437ToUnicode gives. The string is built from the returned length, so it needs no terminator in
// the buffer.
std::string utf8Of(uint8_t c) {
    char out[4];
    const int length = cp437ToUtf8(c, out);
    return std::string(out, size_t(length));
}

// Decodes one UTF-8 sequence of one to three bytes.
char32_t decode(const std::string& s) {
    const unsigned char b0 = static_cast<unsigned char>(s[0]);
    if (s.size() == 1) return b0;
    if (s.size() == 2) return char32_t((b0 & 0x1F) << 6 | (s[1] & 0x3F));
    // For example E2 96 BC gives 2 << 12 | 16h << 6 | 3Ch = 25BCh, the character of code 1Fh.
    return char32_t((b0 & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
}

TEST(Cp437, CharactersTheFaceUses) {
    const struct {
        uint8_t code;
        const char* utf8;
    } cases[] = {
        {0x00, " "}, {0x01, "☺"}, {0x1F, "▼"}, {0x20, " "}, {'A', "A"}, {0x7E, "~"},
        {0x7F, "⌂"}, {0x80, "Ç"}, {0xB9, "╣"}, {0xBA, "║"}, {0xBB, "╗"}, {0xBC, "╝"},
        {0xC8, "╚"}, {0xC9, "╔"}, {0xCA, "╩"}, {0xCB, "╦"}, {0xCC, "╠"}, {0xCD, "═"},
        {0xCE, "╬"}, {0xE3, "π"}, {0xFB, "√"}, {0xFF, "\u00A0"}, {0x0D, "♪"}, {0x14, "¶"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8Of(c.code), c.utf8) << int(c.code);
}

// Every code encodes to well-formed UTF-8 of its own character, and only
// 00h shares its character (the blank) with another code.
TEST(Cp437, AllCodesRoundTrip) {
    std::set<char32_t> characters;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        const std::string s = utf8Of(uint8_t(c));
        // decode takes anything longer than two bytes for a three-byte sequence, so a wrong length
        // has to stop the test first.
        ASSERT_GE(s.size(), 1u);
        ASSERT_LE(s.size(), 3u);
        EXPECT_EQ(decode(s), cp437ToUnicode(uint8_t(c))) << c;
        characters.insert(cp437ToUnicode(uint8_t(c)));
    }
    // 256 codes less one, since 00h and 20h both give the blank; another shared character would
    // lower the count.
    EXPECT_EQ(characters.size(), 255u);
}

// Key names match in exact case, so "enter" and "pop" are refused, and a hexadecimal code must fit
// 16 bits, which 0x12345 does not.
TEST(KeyTokens, ParsesWhatTheScriptTakes) {
    const struct {
        const char* token;
        bool valid;
        bool pop;
        uint16_t code;
    } cases[] = {
        {"7", true, false, '7'},       {"+", true, false, '+'},      {"[", true, false, '['},
        {"a", true, false, 'a'},       {"~", true, false, '~'},      {"!", true, false, '!'},
        {"Enter", true, false, 0x0D},  {"Ins", true, false, 0x5200}, {"Del", true, false, 0x5300},
        {"Home", true, false, 0x4700}, {"End", true, false, 0x4F00}, {"PgUp", true, false, 0x4900},
        {"PgDn", true, false, 0x5100}, {"Esc", true, false, 0x1B},   {"Space", true, false, 0x20},
        {"0x5200", true, false, 0x5200}, {"0x2b", true, false, 0x2B}, {"0X4F00", true, false, 0x4F00},
        {"0x0", true, false, 0},       {"Pop", true, true, 0},
        {"", false, false, 0},         {"enter", false, false, 0},  {"0x", false, false, 0},
        {"0x12345", false, false, 0},  {"0xg0", false, false, 0},   {"77", false, false, 0},
        {"\x7F", false, false, 0},     {"\xE3", false, false, 0},   {"pop", false, false, 0},
    };
    for (const auto& c : cases) {
        KeyToken key;
        ASSERT_EQ(parseKeyToken(c.token, key), c.valid) << c.token;
        if (!c.valid) continue;
        EXPECT_EQ(key.pop, c.pop) << c.token;
        EXPECT_EQ(key.code, c.code) << c.token;
    }
}

}  // namespace
