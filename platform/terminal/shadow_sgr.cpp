// The shadow's pen: SGR in all its forms (colon sub-parameters, 256 and
// RGB colours, underline styles and colour) and OSC 8 hyperlinks.
#include "platform/terminal/shadow_screen.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace terminal {
namespace {

constexpr uint16_t maxLinks = 0xFFFE;

// How many of x's bytes, in memory order, are SGR parameter bytes (0-9 : ;).
int parameterBytes(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // High bit set where a byte is below 30h: right up to the first such
    // byte, which is all that counts here.
    const uint64_t below = (x - 0x30 * ones) & ~x;
    const uint64_t above = ((x & ~highs) + 0x44 * ones) | x;   // where a byte is 3Ch or more
    const uint64_t other = (below | above) & highs;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

uint64_t firstBytes(uint64_t x, int n) { return n >= 8 ? x : x & ((uint64_t(1) << (8 * n)) - 1); }

}  // namespace

size_t ShadowScreen::rememberedSgr(const uint8_t* p, const uint8_t* end, SgrMemo& probe, int& slot) {
    slot = -1;
    if constexpr (std::endian::native != std::endian::little) return 0;
    // Up to 15 parameter bytes and m, read as two words.
    if (end - p < 16) return 0;
    uint64_t low, high;
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + 8, 8);
    int length = parameterBytes(low);
    if (length == 8) length += parameterBytes(high);
    if (length == 16 || p[length] != 'm') return 0;
    probe.low = firstBytes(low, length);
    probe.high = length > 8 ? firstBytes(high, length - 8) : 0;
    probe.length = uint8_t(length);
    probe.before = penStyle();
    probe.generation = store_.styles.generation();
    const uint64_t hash = (probe.low * 0x9E3779B97F4A7C15ull) ^ (probe.high * 0xC2B2AE3D27D4EB4Full) ^
                          ((uint64_t(probe.before) << 8 | probe.length) * 0x165667B19E3779F9ull);
    slot = int(hash >> (64 - std::countr_zero(unsigned(sgrMemoSize))));
    const SgrMemo& memo = sgrMemo_[slot];
    if (memo.low != probe.low || memo.high != probe.high || memo.length != probe.length ||
        memo.before != probe.before || memo.generation != probe.generation)
        return 0;
    pen_ = store_.styles.at(memo.after);
    penStyle_ = memo.after;
    eraseStyle_ = noStyle;
    return size_t(length) + 1;
}

void ShadowScreen::rememberSgr(SgrMemo& probe, int slot) {
    probe.after = penStyle();
    // Interning may have collected and renumbered: then `before` is void.
    if (store_.styles.generation() == probe.generation) sgrMemo_[slot] = probe;
}

void ShadowScreen::selectGraphicRendition() {
    Rendition& pen = pen_;
    if (params_ == 0) params_ = 1, param_[0] = 0;
    for (int i = 0; i < params_; ++i) {
        const uint32_t p = param_[i];
        // How many sub-parameters follow this one after colons.
        int subs = 0;
        while (i + 1 + subs < params_ && subParam_[i + 1 + subs]) ++subs;
        switch (p) {
            case 0: {
                const uint16_t link = pen.link;   // a hyperlink outlives SGR 0
                pen = Rendition{};
                pen.link = link;
                break;
            }
            case 1: pen.bold = true; break;
            case 2: pen.dim = true; break;
            case 3: pen.italic = true; break;
            case 4: pen.underline = uint8_t(subs > 0 ? std::min<uint32_t>(param_[i + 1], 5) : 1); break;
            case 5: case 6: pen.blink = true; break;
            case 7: pen.reverse = true; break;
            case 8: pen.conceal = true; break;
            case 9: pen.strike = true; break;
            case 21: pen.underline = 2; break;
            case 22: pen.bold = pen.dim = false; break;
            case 23: pen.italic = false; break;
            case 24: pen.underline = 0; break;
            case 25: pen.blink = false; break;
            case 27: pen.reverse = false; break;
            case 28: pen.conceal = false; break;
            case 29: pen.strike = false; break;
            case 39: pen.foreground = Colour{}; break;
            case 49: pen.background = Colour{}; break;
            case 53: pen.overline = true; break;
            case 55: pen.overline = false; break;
            case 59: pen.underlineColour = Colour{}; break;
            case 38: case 48: case 58: {
                Colour c;
                int used = 0;
                if (subs > 0) {
                    // 38:5:N, 38:2:R:G:B or 38:2:space:R:G:B
                    const uint32_t* s = param_ + i + 1;
                    if (s[0] == 5 && subs >= 2) c = Colour{3, uint8_t(std::min<uint32_t>(s[1], 255)), 0, 0, 0};
                    else if (s[0] == 2 && subs >= 4) {
                        const uint32_t* rgb = s + (subs >= 5 ? 2 : 1);
                        c = Colour{2, 0, uint8_t(std::min<uint32_t>(rgb[0], 255)),
                                   uint8_t(std::min<uint32_t>(rgb[1], 255)), uint8_t(std::min<uint32_t>(rgb[2], 255))};
                    } else break;
                    used = subs;
                } else if (i + 2 < params_ && param_[i + 1] == 5) {
                    c = Colour{3, uint8_t(std::min<uint32_t>(param_[i + 2], 255)), 0, 0, 0};
                    used = 2;
                } else if (i + 4 < params_ && param_[i + 1] == 2) {
                    c = Colour{2, 0, uint8_t(std::min<uint32_t>(param_[i + 2], 255)),
                               uint8_t(std::min<uint32_t>(param_[i + 3], 255)),
                               uint8_t(std::min<uint32_t>(param_[i + 4], 255))};
                    used = 4;
                } else {
                    i = params_;   // cut short: the rest means nothing
                    break;
                }
                (p == 38 ? pen.foreground : p == 48 ? pen.background : pen.underlineColour) = c;
                i += used;
                subs = 0;
                break;
            }
            default:
                if (p >= 10 && p <= 19) pen.font = uint8_t(p - 10);
                else if (p >= 30 && p <= 37) pen.foreground = Colour{1, uint8_t(p - 30), 0, 0, 0};
                else if (p >= 40 && p <= 47) pen.background = Colour{1, uint8_t(p - 40), 0, 0, 0};
                else if (p >= 90 && p <= 97) pen.foreground = Colour{1, uint8_t(p - 90 + 8), 0, 0, 0};
                else if (p >= 100 && p <= 107) pen.background = Colour{1, uint8_t(p - 100 + 8), 0, 0, 0};
                break;
        }
        i += subs;
    }
    penChanged();
}

void ShadowScreen::hyperlink() {
    // OSC 8 ; parameters ; URI: the cells printed from now on link to the
    // URI; an empty URI ends the link.
    if (string_.rfind("8;", 0) != 0) return;
    const size_t split = string_.find(';', 2);
    if (split == std::string::npos) return;
    uint16_t link = 0;
    if (split + 1 < string_.size()) {
        const auto found = linkNumbers_.find(string_.substr(2));
        if (found != linkNumbers_.end()) {
            link = found->second;
        } else if (links_.size() < maxLinks) {
            links_.push_back(string_.substr(2));
            link = uint16_t(links_.size());
            linkNumbers_.emplace(links_.back(), link);
        }
    }
    if (pen_.link != link) {
        pen_.link = link;
        penChanged();
    }
}

std::string ShadowScreen::hyperlinkSequence(uint16_t link) const {
    if (link == 0 || link > links_.size()) return "\x1b]8;;\x1b\\";
    return "\x1b]8;" + links_[link - 1] + "\x1b\\";
}

uint16_t ShadowScreen::internStyle(const Rendition& r) {
    uint16_t id = store_.styles.intern(r);
    if (id == StyleTable::full) {
        // Collecting renumbers the styles: both cached numbers are stale.
        store_.collect();
        penChanged();
        id = store_.styles.intern(r);
    }
    return id;
}

uint16_t ShadowScreen::internPen() { return penStyle_ = internStyle(pen_); }

uint16_t ShadowScreen::internErase() {
    // Erasing keeps the background colour only, as xterm and tmux do: an
    // underlined pen erases to blanks with no underline.
    Rendition blank;
    blank.background = pen_.background;
    return eraseStyle_ = internStyle(blank);
}

}  // namespace terminal
