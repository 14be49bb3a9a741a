// The cells of the shadow screen: 8 bytes each, the rendition and any
// character cluster kept once in tables the cells number into, rows reached
// through an index so that a scroll turns the order instead of moving cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace terminal {

// A colour as a cell or the pen holds it.
struct Colour {
    uint8_t kind = 0;   // 0 default, 1 palette (SGR 30-37, 90-97), 2 RGB, 3 indexed (SGR 38;5)
    uint8_t index = 0;
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

// Rendition of a cell or of the pen.
struct Rendition {
    bool bold = false;
    bool dim = false;
    uint8_t underline = 0;   // 0 none, 1 single, 2 double, 3 curly, 4 dotted, 5 dashed
    bool italic = false;
    bool blink = false;
    bool reverse = false;
    bool conceal = false;
    bool strike = false;
    bool overline = false;
    uint8_t font = 0;
    Colour foreground;
    Colour background;
    Colour underlineColour;
    uint16_t link = 0;       // 0 none, else the shadow's number for an OSC 8 hyperlink
    bool operator==(const Rendition&) const = default;
};

constexpr int cellChars = 8;

// What one cell shows, as the shadow screen hands it out.
struct Cell {
    char32_t chars[cellChars] = {};   // base character and combining marks; 0 erased
    uint8_t width = 1;                // 2: a wide character, 0: the right half of one
    Rendition rendition;
    bool operator==(const Cell&) const = default;
};

// Appends ch in UTF-8.
void appendUtf8(std::string& out, char32_t ch);

// A cell as stored.
struct StoredCell {
    uint32_t text = 0;    // a code point, or clusterBit | cluster number; 0 erased
    uint16_t style = 0;   // number of the rendition
    uint8_t width = 1;    // 1 narrow, 2 left half of a wide character, 0 its right half
    uint8_t spare = 0;
    bool operator==(const StoredCell&) const = default;
};
static_assert(sizeof(StoredCell) == 8, "the shadow's fast paths write cells as 64-bit words");
// A blank narrow cell in the rendition `cell` had: what an orphaned half of
// a wide character becomes.
inline StoredCell blankLike(const StoredCell& cell) { return StoredCell{0, cell.style, 1, 0}; }
constexpr uint32_t clusterBit = 0x80000000u;

// Fills cells with one cell: a few one by one (a call to the C library
// costs more than they do), more as the first written, then copied in
// doubling blocks, which the C library moves in wide words.
inline void fillCells(StoredCell* cells, int count, StoredCell with) {
    if (count <= 16) {
        for (int i = 0; i < count; ++i) cells[i] = with;
        return;
    }
    cells[0] = with;
    for (int done = 1; done < count; done *= 2)
        std::memcpy(static_cast<void*>(cells + done), cells, sizeof(StoredCell) * size_t(count - done < done ? count - done : done));
}

// Renditions, each stored once and numbered; 0 is the default rendition.
class StyleTable {
public:
    StyleTable() { clear(); }
    void clear();
    // The number of r, adding it if new; noStyle when the table is full.
    uint16_t intern(const Rendition& r);
    const Rendition& at(uint16_t id) const { return styles_[id]; }
    size_t size() const { return styles_.size(); }
    // Changes whenever the numbers are given out anew.
    uint32_t generation() const { return generation_; }
    static constexpr uint16_t full = 0xFFFF;

private:
    // A rendition in two words, to hash and compare at once.
    struct Key {
        uint64_t a, b;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const Rendition& r);
    static size_t hashOf(const Key& k) {
        const uint64_t h = (k.a ^ (k.b * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 40);   // the high bits, where every bit of the key has been mixed in
    }
    void rehash(size_t slots);
    std::vector<Rendition> styles_;
    std::vector<Key> keys_;          // keys_[n] is styles_[n]'s
    std::vector<uint16_t> slots_;    // open addressing: style number + 1, 0 empty
    uint32_t generation_ = 0;
};

// The normal and the alternate screen's cells, the styles and clusters.
class CellStore {
public:
    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    void allocate(int rows, int columns);

    // Row r, to change anywhere.
    StoredCell* row(int r) { return rowUpTo(r, columns_); }
    // Row r, to change its first `upTo` cells only.
    StoredCell* rowUpTo(int r, int upTo) {
        if (r != last_.row) lookUp(r);
        if (*last_.used < upTo) *last_.used = uint16_t(upTo);
        return last_.cells;
    }
    const StoredCell& at(int r, int c) const {
        const Buffer& b = buffers_[active_];
        return b.cells[size_t(b.kept(r)) * columns_ + c];
    }
    void select(int buffer) {
        if (buffers_[buffer].cells.empty()) clearBuffer(buffer);
        active_ = buffer;
        last_.row = -1;
    }
    int selected() const { return active_; }
    void clearBuffer(int buffer, uint16_t style = 0);
    // Rows [top, bottom] move up by count (down for a negative count); the
    // rows that come in are erased in `blank`.
    void scrollRows(int top, int bottom, int count, StoredCell blank);
    void resize(int rows, int columns, int shiftUp);

    // A cluster of the cell's characters and ch.
    uint32_t joined(uint32_t text, char32_t ch);
    int charsOf(uint32_t text, char32_t* out, int max) const;
    char32_t baseOf(uint32_t text) const;
    void appendText(std::string& out, const StoredCell& cell) const;

    // Keeps only the styles and clusters that cells use, renumbered; any
    // style number held outside the cells is void after it.
    void collect();
    // Clusters take so much room that collect() is due.
    bool clustersFull() const { return clusterChars_.size() > maxClusterRoom; }

    StyleTable styles;
    static constexpr int maxClusterChars = 16;
    static constexpr size_t maxClusterRoom = size_t(1) << 18;

private:
    // Each kept row is blank in style tailStyle from cell `used` on, so
    // that blanking it again writes only what was written since.
    struct Buffer {
        std::vector<StoredCell> cells;
        // Row r is kept at rowOf[first + r]. The index holds twice the
        // rows: a scroll of the whole screen moves `first` on by one, and
        // the window is copied back to the start once it reaches the end.
        std::vector<uint16_t> rowOf;
        int first = 0;
        uint16_t kept(int r) const { return rowOf[size_t(first + r)]; }
        void numberRows(int rows);   // each row kept in its own place
        std::vector<uint16_t> used;
        std::vector<uint16_t> tailStyle;
    };
    // The row written last, found again without going through the index:
    // output writes one row many times over. Any change to the index or
    // the buffers forgets it. It points into the buffers: the store is not
    // copied.
    struct LastRow {
        int row = -1;
        StoredCell* cells = nullptr;
        uint16_t* used = nullptr;
    };
    void lookUp(int r);
    void blankRow(Buffer& b, uint16_t kept, StoredCell blank);
    LastRow last_;
    Buffer buffers_[2];
    int active_ = 0;
    int rows_ = 0, columns_ = 0;
    // Clusters: clusterStart_[n] is where cluster n begins in clusterChars_,
    // its end where n + 1 begins.
    std::vector<char32_t> clusterChars_;
    std::vector<uint32_t> clusterStart_;
};

}  // namespace terminal
