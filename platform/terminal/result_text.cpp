// The display text as the program gets it, and the OSC 52 copy.
#include "platform/terminal/results_out.h"

#include <cstdint>

namespace terminal {
namespace {

// Turns the calculator's display text into bytes for the program and the clipboard. resultText
// splits the display at blanks into a number and an optional exponent and joins them again.
// typedResult and clipboardCopy work on the finished text, adding escape sequences where needed,
// the latter after base64.
std::string base64(const std::string& in) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += digits[(v >> shift) & 63];
    }
    // One byte left over gives two digits and "==", two give three digits and "=": "M" becomes
    // "TQ==".
    if (i < in.size()) {
        const bool two = i + 1 < in.size();
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (two ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += two ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string withoutTrailingZeros(std::string number) {
    // Without a point the zeros count, so "100" stays, while "3.000" loses its zeros and then the
    // point, giving "3".
    if (number.find('.') == std::string::npos) return number;
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
    return number;
}

}  // namespace

std::string resultText(const char* display) {
    std::string words[2];
    int count = 0;
    for (const char* p = display; *p != '\0'; ++p) {
        if (*p == ' ') {
            // Moves on only once the word has characters, so leading and repeated blanks make no
            // empty words; a third word is dropped.
            if (count < 2 && !words[count].empty()) ++count;
            continue;
        }
        if (count < 2) words[count] += *p;
    }
    if (count < 2 && !words[count].empty()) ++count;
    if (count == 0) return "";
    const bool decimal = words[0].find_first_of("abcdef") == std::string::npos;
    std::string out = decimal ? withoutTrailingZeros(words[0]) : words[0];
    if (count == 2) out += "e" + words[1];   // the scientific form's exponent
    return out;
}

std::string typedResult(const std::string& text, bool bracketedPaste) {
    return bracketedPaste ? "\x1b[200~" + text + "\x1b[201~" : text;
}

std::string clipboardCopy(const std::string& text) { return "\x1b]52;c;" + base64(text) + "\x1b\\"; }

}  // namespace terminal
