// Keys in the kitty protocol's form (numlet's flags 31) back to the bytes
// kitty sends without the protocol, as seen in kitty 0.26.5 itself; and the
// program's kitty flags kept by numlet while its requests never reach the
// terminal; and the result text that Tab types.
#include "platform/terminal/legacy_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/hot_key.h"
#include "platform/terminal/program_keyboard.h"
#include "platform/terminal/results_out.h"

using namespace terminal;

namespace {

std::string legacy(const std::string& kitty, bool cursorKeys = false) {
    KittyKey key;
    EXPECT_TRUE(parseKittyKey(reinterpret_cast<const uint8_t*>(kitty.data()), kitty.size(), key)) << kitty;
    LegacyKeyEncoder encoder;
    encoder.setModes(cursorKeys, false);
    return encoder.encode(key);
}

}  // namespace

TEST(LegacyKeys, KittysFormBackToItsLegacyBytes) {
    struct Case {
        const char* kitty;   // as kitty sends it with flags 31
        std::string bytes;   // as kitty sends the same key with flags 0
    };
    const Case cases[] = {
        {"\x1b[97;;97u", "a"},                {"\x1b[97;129;97u", "a"},   // Num Lock on
        {"\x1b[97:65;2;65u", "A"},            {"\x1b[49:33;2;33u", "!"},
        {"\x1b[97;3u", "\x1b" "a"},           {"\x1b[98;5u", "\x02"},
        {"\x1b[97:65;4u", "\x1b" "A"},        {"\x1b[105;5u", "\t"},      // Ctrl+I
        {"\x1b[50;5u", std::string(1, '\0')},                     // Ctrl+2
        {"\x1b[49;5u", "1"},                  {"\x1b[97;9u", "\x1b[97;9u"},   // Super+A
        {"\x1b[97;6u", "\x1b[97;6u"},         // Ctrl+Shift+A
        {"\x1b[A", "\x1b[A"},                 {"\x1b[1;2A", "\x1b[1;2A"},
        {"\x1b[H", "\x1b[H"},                 {"\x1b[F", "\x1b[F"},
        {"\x1b[P", "\x1bOP"},                 {"\x1b[1;2P", "\x1b[1;2P"},
        {"\x1b[13~", "\x1bOR"},               {"\x1b[15~", "\x1b[15~"},   // F3, F5
        {"\x1b[24;5~", "\x1b[24;5~"},         {"\x1b[2~", "\x1b[2~"},
        {"\x1b[13u", "\r"},                   {"\x1b[13;2u", "\r"},
        {"\x1b[13;3u", "\x1b\r"},             {"\x1b[9u", "\t"},
        {"\x1b[9;2u", "\x1b[Z"},              {"\x1b[127u", "\x7f"},
        {"\x1b[127;5u", "\x08"},              {"\x1b[127;3u", "\x1b\x7f"},
        {"\x1b[27u", "\x1b"},                 {"\x1b[32;;32u", " "},
        {"\x1b[32;5u", std::string(1, '\0')},
        {"\x1b[57406;129;55u", "7"},          {"\x1b[57423u", "\x1b[H"},  // KP_7, KP_HOME
        {"\x1b[57414u", "\r"},                {"\x1b[57410;;47u", "/"},
        {"\x1b[57441u", ""},                  {"\x1b[57441;2:3u", ""},    // Shift alone
        {"\x1b[57360;129u", ""},              {"\x1b[97;1:3u", ""},       // Num Lock; a release
        {"\x1b[97;1:2;97u", "a"},             // a repeat is a press
        {"\x1b[0;;233u", "\xc3\xa9"},         // text with no key
        {"\x1b[57376u", "\x1b[57376u"},       // F13 has no legacy form
    };
    for (const Case& c : cases) EXPECT_EQ(legacy(c.kitty), c.bytes) << c.kitty;
    // Application cursor keys.
    EXPECT_EQ(legacy("\x1b[A", true), "\x1bOA");
    EXPECT_EQ(legacy("\x1b[57423u", true), "\x1bOH");
    EXPECT_EQ(legacy("\x1b[1;5D", true), "\x1b[1;5D");
}

TEST(LegacyKeys, WhereLibvtermsCharacterEncodingDiffersFromTheTerminal) {
    // Why Ctrl with a character follows the terminal's table and not
    // vterm_keyboard_unichar: libvterm sends CSI u where kitty sends C0.
    LegacyKeyEncoder encoder;
    EXPECT_EQ(encoder.vtermCharacter('i', modCtrl), "\x1b[105;5u");   // kitty: "\t"
    EXPECT_EQ(encoder.vtermCharacter('2', modCtrl), "\x1b[50;5u");    // kitty: NUL
    EXPECT_EQ(encoder.vtermCharacter('a', modCtrl | modShift), "\x01");   // kitty: CSI 97;6u
    EXPECT_EQ(encoder.vtermCharacter('a', modAlt), "\x1b" "a");       // the same
}

TEST(LegacyKeys, NotAKeyEvent) {
    KittyKey key;
    for (const std::string bad : {"\x1b[?1u", "\x1b[1;2X", "\x1b[M", "a", "\x1b[2;3;4;5u", "\x1b[5Au"})
        EXPECT_FALSE(parseKittyKey(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), key)) << bad;
}

namespace {

std::string filtered(ProgramKeyboard& keyboard, const std::string& output, std::string* answers = nullptr) {
    std::string local;
    return keyboard.filter(reinterpret_cast<const uint8_t*>(output.data()), output.size(), answers ? *answers : local);
}

}  // namespace

TEST(ProgramKeyboard, TheProgramsRequestsStayWithNumlet) {
    ProgramKeyboard k;
    EXPECT_EQ(k.start(), "\x1b[>31u");
    std::string answers;
    EXPECT_EQ(filtered(k, "ab\x1b[?u\x1b[31mc", &answers), "ab\x1b[31mc");
    EXPECT_EQ(answers, "\x1b[?0u");
    // Its push: numlet's entry takes the program's flags, so the terminal
    // sends the keys in the form the program asked for.
    EXPECT_EQ(filtered(k, "\x1b[>1u"), "\x1b[=1;1u");
    EXPECT_EQ(k.programFlags(), 1u);
    EXPECT_EQ(filtered(k, "\x1b[>5u\x1b[=2;2u"), "\x1b[=5;1u\x1b[=7;1u");   // pushed 5, then 2 set too
    answers.clear();
    EXPECT_EQ(filtered(k, "\x1b[?u", &answers), "");
    EXPECT_EQ(answers, "\x1b[?7u");
    EXPECT_EQ(filtered(k, "\x1b[<u"), "\x1b[=1;1u");
    // More pops than pushes never take numlet's entry off.
    EXPECT_EQ(filtered(k, "\x1b[<9u"), "\x1b[=31;1u");
    EXPECT_EQ(k.programFlags(), 0u);
    EXPECT_EQ(k.popMain(), "\x1b[<u");
    EXPECT_FALSE(k.active());
    EXPECT_EQ(filtered(k, "\x1b[>1u"), "\x1b[>1u");   // gone: passed as it is
}

TEST(ProgramKeyboard, EachScreenHasItsStackAndNumletsEntry) {
    ProgramKeyboard k;
    k.start();
    EXPECT_EQ(filtered(k, "\x1b[>3u"), "\x1b[=3;1u");
    // The alternate screen: numlet pushes its entry there after the switch,
    // with the alternate screen's program flags (none yet).
    EXPECT_EQ(filtered(k, "x\x1b[?1049h"), "x\x1b[?1049h\x1b[>31u");
    EXPECT_EQ(k.programFlags(), 0u);
    EXPECT_EQ(filtered(k, "\x1b[>11u"), "\x1b[=11;1u");
    // ... and takes it off before the switch back.
    EXPECT_EQ(filtered(k, "\x1b[?1049l"), "\x1b[<u\x1b[?1049l");
    EXPECT_EQ(k.programFlags(), 3u);
    EXPECT_EQ(filtered(k, "\x1b[?1049l\x1b[?25;1047h"), "\x1b[?1049l\x1b[?25;1047h\x1b[>11u");
    EXPECT_EQ(k.popAlternate(), "\x1b[<u");
}

TEST(ProgramKeyboard, RequestsCutByAReadAndOtherSequences) {
    ProgramKeyboard k;
    k.start();
    const std::string output = "\x1b]0;title\x1b[>1u\x07\x1b[>1u\x1bP\x1b\\\x1b" "c\x1b[1;2H";
    std::string whole;
    for (char c : output) whole += filtered(k, std::string(1, c));
    // The one inside the title is the title's; RIS empties the terminal's
    // stacks, so numlet pushes its entry again.
    EXPECT_EQ(whole, "\x1b]0;title\x1b[>1u\x07\x1b[=1;1u\x1bP\x1b\\\x1b" "c\x1b[>31u\x1b[1;2H");
    EXPECT_EQ(k.programFlags(), 0u);
    const std::string garbage = "\x1b[" + std::string(100, '1') + "u";
    EXPECT_EQ(filtered(k, garbage), garbage);
}

TEST(ResultsOut, TheDisplayInOrdinaryNotation) {
    struct Case {
        const char* display;   // 17 cells, as the display shows X
        const char* typed;
    };
    const Case cases[] = {
        {"1024.0000        ", "1024"},        {"0.3333           ", "0.3333"},
        {"-0.5000          ", "-0.5"},        {"0.0000           ", "0"},
        {"0                ", "0"},           {"120              ", "120"},   // FIX 0
        {"-2.500000000  -12", "-2.5e-12"},    {"1.000000000    -4", "1e-4"},
        {"6.022140760    23", "6.02214076e23"},
        {"ff               ", "ff"},          {"fffffff6         ", "fffffff6"},   // hex
        {"                 ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resultText(c.display), c.typed) << c.display;
    EXPECT_EQ(typedResult("42", false), "42");
    EXPECT_EQ(typedResult("42", true), "\x1b[200~42\x1b[201~");
    EXPECT_EQ(clipboardCopy("0.3333"), "\x1b]52;c;MC4zMzMz\x1b\\");
    EXPECT_EQ(clipboardCopy("1024"), "\x1b]52;c;MTAyNA==\x1b\\");
    EXPECT_EQ(clipboardCopy("-2.5e-12"), "\x1b]52;c;LTIuNWUtMTI=\x1b\\");
}
