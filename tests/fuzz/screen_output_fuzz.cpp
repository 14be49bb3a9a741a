// The program's output through the shadow screen and the renderer, as the
// session passes it on: the terminal (a second screen, under the same
// rules) takes the program's bytes and whatever numlet sends it.
//   - Closing the calculator leaves the terminal's cells exactly the
//     shadow's, and the hand-back gives it the shadow's cursor, pen and
//     modes; while up it shows the calculator's cells over the shadow's.
//   - A third screen fed the same output a byte at a time (the parser's
//     states, none of the fast paths) holds the same cells, cursor and modes
//     and stands at a boundary exactly where the shadow does; the count of
//     bytes to a boundary agrees with where that screen reaches one.
// Any size from 1x1 to 300x100, resizes in the stream, each outer
// terminal's rules. What the hand-back cannot give back (see Rig) ends the
// comparison of the terminal there; the shadow's own checks go on.
//
// Input: ROWS COLUMNS(2) OUTER, then operations, each an OP byte:
//   OP % 8 < 4   program output: LENGTH, then 1 + LENGTH bytes (closes the
//                calculator first: no output is read while it is up)
//   OP % 8 == 4  pop up, at a boundary only; OP bits 3-4: drawn over the
//                program's screen (0, 3), or on an alternate screen of the
//                calculator's own by 1047 (1) or 1049 (2), as the session
//                does where the program is not on the alternate screen
//   OP % 8 == 5  the calculator writes 1 + N % 32 cells, COLUMN ROW CHAR ATTR
//                each (OP bit 3: a 21 x 16 window of them at the first), and
//                the renderer brings the terminal in line
//   OP % 8 == 6  resize to ROWS COLUMNS(2)
//   OP % 8 == 7  an unfinished sequence ends as the session ends it (the
//                calculator closes)
// ROWS bits 6 and 7 set: 1 + ROWS % 100 by 1 + COLUMNS % 300; else a smaller
// screen, 1 + ROWS % 32 by 1 + COLUMNS % 96, so that most inputs run fast.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/common/cp437.h"
#include "platform/terminal/overlay_renderer.h"
#include "platform/terminal/screen_handover.h"
#include "platform/terminal/shadow_screen.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace terminal;

constexpr int windowWidth = 21, windowHeight = 16;

// FUZZ_TRACE=1 prints each operation and what the terminal is sent, to
// read a finding by.
const bool tracing = std::getenv("FUZZ_TRACE") != nullptr;

void trace(const char* what, const std::string& bytes = std::string()) {
    if (!tracing) return;
    std::fprintf(stderr, "%s ", what);
    for (const unsigned char c : bytes) std::fprintf(stderr, c >= 0x20 && c < 0x7F && c != '\\' ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
}

// A rendition as it shows: the hyperlink by its sequence, as each screen
// numbers its links on its own.
bool sameRendition(const ShadowScreen& a, Rendition ra, const ShadowScreen& b, Rendition rb) {
    if (a.hyperlinkSequence(ra.link) != b.hyperlinkSequence(rb.link)) return false;
    ra.link = rb.link = 0;
    return ra == rb;
}

bool sameCell(const ShadowScreen& a, const Cell& ca, const ShadowScreen& b, const Cell& cb) {
    return std::equal(ca.chars, ca.chars + cellChars, cb.chars) && ca.width == cb.width &&
           sameRendition(a, ca.rendition, b, cb.rendition);
}

std::string describe(const ShadowScreen& screen, const Cell& cell) {
    char text[160];
    const Rendition& r = cell.rendition;
    std::snprintf(text, sizeof text, "U+%04X U+%04X width %d fg %d:%d bg %d:%d bold %d link '%s'", unsigned(cell.chars[0]),
                  unsigned(cell.chars[1]), cell.width, r.foreground.kind, r.foreground.index, r.background.kind,
                  r.background.index, r.bold, screen.hyperlinkSequence(r.link).c_str());
    return text;
}

// Cells compared by the stored numbers where they tell (code points, and a
// style pair once found alike), else by what they show.
class CellComparer {
public:
    // `drawn`: b is the terminal, where the renderer draws a blank that an
    // erase cannot give (one that keeps more than a background) as a space.
    CellComparer(const ShadowScreen& a, const ShadowScreen& b, bool drawn) : a_(a), b_(b), drawn_(drawn) {}
    bool same(int r, int c) {
        const StoredCell& sa = a_.stored(r, c);
        const StoredCell& sb = b_.stored(r, c);
        const uint32_t pair = uint32_t(sa.style) << 16 | sb.style;
        if (sa.width == sb.width && sa.text == sb.text && !(sa.text & clusterBit) && pair == alike_) return true;
        const Cell ca = a_.cell(r, c), cb = b_.cell(r, c);
        if (!sameCell(a_, ca, b_, cb)) return drawn_ && drawnBlank(ca, cb);
        alike_ = pair;
        return true;
    }
    [[noreturn]] void fail(int r, int c, const char* what) const {
        std::fprintf(stderr, "row %d column %d of %dx%d: %s, but %s\n", r, c, a_.rows(), a_.columns(),
                     describe(a_, a_.cell(r, c)).c_str(), describe(b_, b_.cell(r, c)).c_str());
        fuzz::fail(what);
    }

private:
    bool drawnBlank(const Cell& ca, Cell cb) const {
        Rendition erased;
        erased.background = ca.rendition.background;
        if (ca.chars[0] != 0 || ca.width != 1 || ca.rendition == erased) return false;
        if (cb.chars[0] != U' ' || cb.chars[1] != 0) return false;
        cb.chars[0] = 0;
        return sameCell(a_, ca, b_, cb);
    }
    const ShadowScreen& a_;
    const ShadowScreen& b_;
    const bool drawn_;
    uint32_t alike_ = 0xFFFFFFFF;
};

void checkSameCells(const ShadowScreen& a, const ShadowScreen& b, bool drawn, const char* what) {
    fuzz::check(a.rows() == b.rows() && a.columns() == b.columns(), what);
    CellComparer cells(a, b, drawn);
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.columns(); ++c)
            if (!cells.same(r, c)) cells.fail(r, c, what);
}

bool sameModes(const TrackedModes& a, const TrackedModes& b) {
    return a.insert == b.insert && a.origin == b.origin && a.marginTop == b.marginTop &&
           a.marginBottom == b.marginBottom && std::equal(a.charset, a.charset + 4, b.charset) &&
           a.shiftedIn == b.shiftedIn && a.cursorKeys == b.cursorKeys && a.keypad == b.keypad &&
           a.bracketedPaste == b.bracketedPaste && a.focusEvents == b.focusEvents && a.mouse == b.mouse &&
           a.autowrap == b.autowrap && a.modifyOtherKeys == b.modifyOtherKeys && a.kittyKeyboard == b.kittyKeyboard;
}

// The pen each PC attribute's SGR gives a screen.
ShadowScreen& attributePens() {
    static ShadowScreen screen(1, 1);
    return screen;
}
Rendition attributePen(uint8_t attribute) {
    static Rendition pens[256];
    static bool known[256];
    if (!known[attribute]) {
        attributePens().feed(sgrForAttribute(attribute));
        pens[attribute] = attributePens().pen();
        known[attribute] = true;
    }
    return pens[attribute];
}

struct Rig {
    OuterTerminal outer;
    std::unique_ptr<ShadowScreen> shadow, terminal, bytewise;
    enum class UpOn { programsScreen, alternate1047, alternate1049 } upOn = UpOn::programsScreen;
    Overlay overlay;
    OverlayRenderer renderer;
    bool up = false;
    // The terminal's REP would repeat another character than the shadow's
    // (the calculator's last): the hand-back does not give it back. Until the
    // program prints again, output with a REP in it ends the comparison.
    bool repeatLost = false;
    // A wait to wrap on a cell erased since comes back with a space in that
    // cell, as an erased cell cannot be printed: the comparison ends there.
    bool ended = false;
    // The program's screen resized under an alternate one: the terminal
    // scrolls it as it does, which the shadow screen only follows as far as
    // the terminals were tried (the real terminals' tests hold that); the
    // comparison ends when the calculator closes.
    bool resizedUnder = false;
    // The calculator was up on an alternate screen: the terminal's alternate
    // screen holds its last frame, where the shadow's holds the program's;
    // the comparison ends when the program switches to it.
    bool alternateUsed = false;

    Rig(int rows, int columns, OuterTerminal kind) : outer(kind) {
        for (auto* screen : {&shadow, &terminal, &bytewise}) *screen = make(rows, columns);
    }
    std::unique_ptr<ShadowScreen> make(int rows, int columns) const {
        auto screen = std::make_unique<ShadowScreen>(rows, columns);
        screen->setOuterTerminal(outer);
        return screen;
    }

    // False when the terminal can no longer follow (see repeatLost).
    bool output(const uint8_t* data, size_t count, uint64_t seed);
    bool sameLastPrinted() const {
        int r, c;
        return shadow->lastPrinted(&r, &c) == terminal->lastPrinted(&r, &c);
    }
    void popUp(uint8_t screen);
    void write(fuzz::ByteReader& in, uint8_t op);
    void render();
    void close();
    void resize(int rows, int columns);
    void cancel();
    void checkSameStream() const;
};

// The shadow takes the output in pieces of any size, some up to the next
// boundary as the event loop takes it while a pop-up waits; the terminal
// in one piece; the third screen a byte at a time.
bool Rig::output(const uint8_t* data, size_t count, uint64_t seed) {
    trace("output", std::string(reinterpret_cast<const char*>(data), count));
    if (repeatLost && std::find(data, data + count, uint8_t('b')) != data + count) return false;
    terminal->feed(data, count);
    for (size_t at = 0; at < count;) {
        seed = fuzz::mix(seed + at);
        const size_t left = count - at;
        const bool wasAtBoundary = shadow->atBoundary();
        const size_t toBoundary = shadow->bytesToBoundary(data + at, left);
        fuzz::check(!wasAtBoundary || toBoundary == 0, "bytes to a boundary counted from one");
        size_t n = (seed & 0x30) == 0 ? left : std::min(left, size_t(1 + (seed >> 8) % 24));
        if (!wasAtBoundary && (seed & 0x40)) {
            n = shadow->feedToBoundary(data + at, left);
            fuzz::check(n == toBoundary, "feeding to a boundary takes another count than it gives");
            fuzz::check(shadow->atBoundary() || n == left, "feeding to a boundary stops short of one");
        } else {
            shadow->feed(data + at, n);
        }
        if (tracing) std::fprintf(stderr, "  the shadow takes %zu bytes\n", n);
        size_t reached = 0;   // where the byte states first stand at a boundary
        for (size_t i = 0; i < n; ++i) {
            bytewise->feed(data + at + i, 1);
            if (reached == 0 && bytewise->atBoundary()) reached = i + 1;
        }
        if (!wasAtBoundary)
            fuzz::check(reached != 0 ? toBoundary == reached : toBoundary > n || toBoundary == left,
                        "the count of bytes to a boundary is not where the byte states reach one");
        fuzz::check(shadow->atBoundary() == bytewise->atBoundary(), "a boundary for one screen is none for the other");
        at += n;
    }
    if (repeatLost) repeatLost = !sameLastPrinted();
    return !(alternateUsed && shadow->altScreen());
}

void Rig::checkSameStream() const {
    checkSameCells(*shadow, *bytewise, false, "the byte states and the fast paths leave other cells");
    const ShadowCursor a = shadow->cursor(), b = bytewise->cursor();
    fuzz::check(a.row == b.row && a.column == b.column && a.waitsToWrap == b.waitsToWrap && a.visible == b.visible &&
                    a.shape == b.shape,
                "the byte states and the fast paths leave the cursor elsewhere");
    fuzz::check(sameModes(shadow->modes(), bytewise->modes()), "the byte states and the fast paths leave other modes");
    fuzz::check(shadow->pen() == bytewise->pen() && shadow->altScreen() == bytewise->altScreen() &&
                    shadow->atBoundary() == bytewise->atBoundary(),
                "the byte states and the fast paths leave another pen or screen");
}

void Rig::popUp(uint8_t screen) {
    if (up || !shadow->atBoundary()) return;
    up = true;
    overlay.resize(std::clamp(shadow->columns(), 80, 255), std::clamp(shadow->rows(), 25, 255));
    overlay.settle();
    static const UpOn screens[4] = {UpOn::programsScreen, UpOn::alternate1047, UpOn::alternate1049,
                                    UpOn::programsScreen};
    upOn = shadow->altScreen() ? UpOn::programsScreen : screens[screen & 3];
    // 1049 saves the cursor over the program's own saved one: that is
    // restored first, so that 1049 saves it again.
    std::string out = upOn == UpOn::alternate1047 ? "\x1b[?1047h" : upOn == UpOn::alternate1049 ? "\x1b" "8\x1b[?1049h" : "";
    out += drawingState(*shadow, upOn == UpOn::alternate1049);
    trace("pop up", out);
    terminal->feed(out);
    if (upOn == UpOn::programsScreen) {
        renderer.begin(*shadow);
        return;
    }
    renderer.invalidate();   // the alternate screen drawn whole
    render();
}

void Rig::write(fuzz::ByteReader& in, uint8_t op) {
    if (!up) return;
    const int count = 1 + in.next() % 32;
    for (int i = 0; i < count; ++i) {
        const int column = in.next() % overlay.columns(), row = in.next() % overlay.rows();
        const uint8_t ch = in.next(), attr = in.next();
        const bool window = i == 0 && (op & 8);
        for (int dy = 0; dy < (window ? windowHeight : 1); ++dy)
            for (int dx = 0; dx < (window ? windowWidth : 1); ++dx) {
                if (column + dx >= overlay.columns() || row + dy >= overlay.rows()) continue;
                const uint32_t offset = uint32_t((row + dy) * overlay.columns() + column + dx) * 2;
                overlay.write(offset, uint8_t(ch + dx));
                overlay.write(offset + 1, attr);
            }
    }
    render();
    // The calculator's cells where it wrote, the shadow's elsewhere but for
    // the halves of wide characters it covers half of.
    const ShadowScreen& screen = *terminal;
    CellComparer cells(*shadow, screen, true);
    for (int r = 0; r < shadow->rows(); ++r)
        for (int c = 0; c < shadow->columns(); ++c) {
            if (overlay.written(c, r)) {
                const Cell got = screen.cell(r, c);
                if (got.chars[0] != cp437ToUnicode(overlay.character(c, r)) || got.chars[1] != 0 || got.width != 1)
                    cells.fail(r, c, "the terminal shows another character than the calculator wrote");
                if (!sameRendition(screen, got.rendition, attributePens(), attributePen(overlay.attribute(c, r))))
                    cells.fail(r, c, "the calculator's cell shows in other colours than its attribute's");
                continue;
            }
            const StoredCell& want = shadow->stored(r, c);
            const bool halfCovered = (want.width == 2 && overlay.written(c + 1, r)) ||
                                     (want.width == 0 && overlay.written(c - 1, r));
            if (!halfCovered && !cells.same(r, c)) cells.fail(r, c, "a cell beside the calculator is not the shadow's");
        }
}

// As the session draws a frame: the hidden cursor parked where the
// program's is after it, so that a resize scrolls the program's screen under
// an alternate one as it would have.
void Rig::render() {
    std::string out = renderer.render(*shadow, overlay);
    char place[32];
    std::snprintf(place, sizeof place, "\x1b[%d;%dH", shadow->cursor().row + 1, shadow->cursor().column + 1);
    out += place;
    renderer.forgetCursor();
    trace("render", out);
    terminal->feed(out);
    overlay.settle();
}

void Rig::close() {
    if (!up) return;
    up = false;
    overlay.clear();
    if (upOn == UpOn::programsScreen) {
        render();
    } else {
        // The terminal shows again what it showed, every cell of it.
        const std::string out = upOn == UpOn::alternate1047 ? "\x1b[?1047l" : "\x1b[?1049l";
        trace("leave", out);
        terminal->feed(out);
        alternateUsed = true;
    }
    if (resizedUnder) {
        resizedUnder = false;
        ended = true;
        return;
    }
    checkSameCells(*shadow, *terminal, true, "the terminal's cells are not the shadow's after the calculator");
    const std::string out = stateFromShadow(*shadow, upOn == UpOn::alternate1049);
    trace("hand back", out);
    terminal->feed(out);
    const ShadowCursor a = shadow->cursor(), b = terminal->cursor();
    fuzz::check(a.row == b.row && a.column == b.column, "the hand-back puts the cursor elsewhere");
    fuzz::check(a.waitsToWrap == b.waitsToWrap, "the hand-back loses the cursor's wait to wrap");
    int glyphColumn = 0;
    const bool glyphPrinted = a.waitsToWrap && shadow->lastCharacterEndedRow(a.row, &glyphColumn);
    const Cell glyph = glyphPrinted ? shadow->cell(a.row, glyphColumn) : Cell{};
    ended = glyphPrinted && glyph.chars[0] == 0;
    fuzz::check(a.visible == b.visible, "the hand-back leaves the cursor shown otherwise");
    fuzz::check(sameRendition(*shadow, shadow->pen(), *terminal, terminal->pen()), "the hand-back gives another pen");
    fuzz::check(sameModes(shadow->modes(), terminal->modes()), "the hand-back leaves other modes");
    repeatLost = !sameLastPrinted();
}

void Rig::resize(int rows, int columns) {
    if (tracing) std::fprintf(stderr, "resize %d x %d\n", rows, columns);
    for (auto* screen : {&shadow, &terminal, &bytewise}) (*screen)->resize(rows, columns);
    if (!up) return;
    if (upOn != UpOn::programsScreen) resizedUnder = true;
    overlay.relayout(std::clamp(columns, 80, 255), std::clamp(rows, 25, 255), 0, 0, 0, 0, windowWidth, windowHeight);
    renderer.invalidate();
    render();
}

void Rig::cancel() {
    close();
    // What the terminal is sent: CAN, or ST inside a string CAN does not end.
    const std::string sent = shadow->cancelSequence();
    trace("cancel", sent);
    shadow->cancel();
    bytewise->feed(sent);
    terminal->feed(sent);
    fuzz::check(shadow->atBoundary(), "a cancel leaves the stream inside a sequence");
    fuzz::check(bytewise->atBoundary(), "what a cancel sends leaves the stream inside a sequence");
}

void readSize(fuzz::ByteReader& in, int& rows, int& columns) {
    const uint8_t r = in.next();
    const uint16_t c = in.next16();
    const bool large = (r & 0xC0) == 0xC0;
    rows = 1 + (r & 0x7F) % (large ? 100 : 32);
    columns = 1 + c % (large ? 300 : 96);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    int rows, columns;
    readSize(in, rows, columns);
    const auto outer = OuterTerminal(in.next() % 5);
    Rig rig(rows, columns, outer);
    while (!in.done() && !rig.ended) {
        const uint8_t op = in.next();
        switch (op % 8) {
            case 4: rig.popUp(op >> 3); break;
            case 5: rig.write(in, op); break;
            case 6: {
                int r, c;
                readSize(in, r, c);
                rig.resize(r, c);
                break;
            }
            case 7: rig.cancel(); break;
            default: {
                rig.close();
                const size_t length = 1 + size_t(in.next());
                uint8_t bytes[256];
                size_t n = 0;
                while (n < length && !in.done()) bytes[n++] = in.next();
                if (!rig.ended) rig.ended = !rig.output(bytes, n, op);
                break;
            }
        }
    }
    rig.checkSameStream();
    if (rig.ended) return 0;
    rig.close();
    if (!rig.ended) checkSameCells(*rig.shadow, *rig.terminal, true, "the terminal's cells are not the shadow's at the end");
    return 0;
}
