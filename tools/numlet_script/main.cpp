// numlet-script: the calculator on the in-memory platform, driven by a key
// script, reporting what a person would have seen.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/calc_state.h"
#include "engine/main_loop.h"
#include "face/text_screen.h"
#include "platform/memory/memory_platform.h"
#include "tools/numlet_script/key_tokens.h"
#include "tools/numlet_script/scancode_script.h"
#include "tools/numlet_script/script_report.h"

namespace {

void printUsage() {
    std::fputs(
        "usage: numlet-script [--screen] [--scancodes] [KEY ...]\n"
        "  KEY: one printable character, Enter Ins Del Home End PgUp PgDn Esc Space,\n"
        "       a key code such as 0x5200, or Pop (Num Lock off and on again).\n"
        "  With no KEY the keys are read from standard input, separated by blanks.\n",
        stderr);
}

std::vector<std::string> readStandardInput() {
    std::vector<std::string> tokens;
    std::string token;
    // An int, so that EOF stays distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            // Several blanks in a row give no empty token.
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token.push_back(char(c));
        }
    }
    // The last token may end at the end of the input, with no blank after it.
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

// One pop-up: the keys go into the BIOS buffer, Num Lock goes on, and it goes
// off again once the calculator has taken the last key.
void popUpWith(const std::vector<KeyToken>& keys, size_t begin, size_t end) {
    // Takes the keys from `begin` up to but not including `end`. An empty range still makes a
    // pop-up, one without keys.
    for (size_t i = begin; i < end; ++i) memory::pushKey(keys[i].code);
    memory::setNumLock(true);
    initVideo();
    mainLoop();
}

// All tokens are parsed before the machine is reset, so a bad one gives status 2 with nothing run
// and no report.
int runKeyScript(const std::vector<std::string>& tokens, bool showScreen) {
    std::vector<KeyToken> keys;
    for (const std::string& token : tokens) {
        KeyToken key;
        if (!parseKeyToken(token.c_str(), key)) {
            std::fprintf(stderr, "numlet-script: bad key token '%s'\n", token.c_str());
            printUsage();
            return 2;
        }
        keys.push_back(key);
    }
    memory::reset();
    resetCalcState();
    // popUpWith() relies on this to have Num Lock go off again, so it must be set before the first
    // pop-up.
    memory::setNumLockOffWhenEmpty(true);
    size_t begin = 0;
    // For "1 Pop 2" the Pop at index 1 runs keys 0 to 1 and moves `begin` to 2; the call after the
    // loop runs the 2. So there is one more pop-up than there are Pops.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].pop) continue;
        popUpWith(keys, begin, i);
        begin = i + 1;
    }
    popUpWith(keys, begin, keys.size());
    printScriptReport(showScreen);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool showScreen = false;
    bool scancodes = false;
    int first = 1;
    // Options end at the first argument that does not start with "--", so a single "-" is a key.
    // After "5", "--screen" would be read as a token and refused.
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--screen") == 0) {
            showScreen = true;
        } else if (std::strcmp(argv[first], "--scancodes") == 0) {
            scancodes = true;
        } else if (std::strncmp(argv[first], "--", 2) == 0) {
            std::fprintf(stderr, "numlet-script: unknown option '%s'\n", argv[first]);
            printUsage();
            return 2;
        } else {
            break;
        }
    }
    std::vector<std::string> tokens(argv + first, argv + argc);
    // Holds for --scancodes too, so its tokens can also come from standard input.
    if (tokens.empty()) tokens = readStandardInput();
    if (scancodes) return runScancodeScript(tokens, showScreen);
    return runKeyScript(tokens, showScreen);
}
