// The cell store: rows, styles and clusters, and the collection that keeps
// the tables to what the cells use.
#include "platform/terminal/cell_store.h"

#include <algorithm>

namespace terminal {
namespace {

// Keeps screen cells as small records that number into shared tables of renditions and character
// clusters. A rendition is packed into a two-word key and looked up in a hash table, so equal ones
// share a number. Rows are reached through an index, so scrolling reorders row numbers and blanks
// only the rows coming in. Clusters are only ever appended; collect() rebuilds both tables from
// the cells of both buffers, which voids style numbers held elsewhere. allocate() must come first,
// as it sets the dimensions.
constexpr size_t firstSlots = 1024;   // doubled whenever half are taken


// 26 bits: the kind, then the index or the RGB value.
uint64_t colourBits(const Colour& c) {
    // Only the fields that the kind uses go in, so stale RGB values in a palette colour don't make
    // a second style. RGB 255,0,0 gives 0x2FF0000.
    const uint64_t value = c.kind == 2 ? uint64_t(c.red) << 16 | uint64_t(c.green) << 8 | c.blue : c.index;
    return uint64_t(c.kind & 3) << 24 | value;
}

}  // namespace

void StyleTable::clear() {
    // Numbers handed out before this no longer hold; a holder can tell by comparing generation().
    ++generation_;
    styles_.assign(1, Rendition{});
    keys_.assign(1, keyOf(Rendition{}));
    rehash(firstSlots);
}

void StyleTable::rehash(size_t slots) {
    slots_.assign(slots, 0);
    for (size_t id = 0; id < styles_.size(); ++id) {
        // The mask stands in for a modulo, so the slot count must stay a power of two.
        size_t slot = hashOf(keys_[id]) & (slots - 1);
        while (slots_[slot] != 0) slot = (slot + 1) & (slots - 1);
        slots_[slot] = uint16_t(id + 1);
    }
}

StyleTable::Key StyleTable::keyOf(const Rendition& r) {
    const uint64_t flags = uint64_t(r.bold) | uint64_t(r.dim) << 1 | uint64_t(r.italic) << 2 | uint64_t(r.blink) << 3 |
                           uint64_t(r.reverse) << 4 | uint64_t(r.conceal) << 5 | uint64_t(r.strike) << 6 |
                           uint64_t(r.overline) << 7 | uint64_t(r.underline & 7) << 8 | uint64_t(r.font & 15) << 11;
    // Flags take bits 0 to 14, the link 16 to 31 and the foreground 32 to 57, so no field overlaps
    // another and equal keys mean equal styles.
    return Key{flags | uint64_t(r.link) << 16 | colourBits(r.foreground) << 32,
               colourBits(r.background) | colourBits(r.underlineColour) << 32};
}

uint16_t StyleTable::intern(const Rendition& r) {
    const Key key = keyOf(r);
    if (key == keys_[0]) return 0;   // SGR 0, the commonest of all
    const size_t mask = slots_.size() - 1;
    size_t slot = hashOf(key) & mask;
    while (slots_[slot] != 0) {
        const uint16_t id = uint16_t(slots_[slot] - 1);
        if (keys_[id] == key) return id;
        slot = (slot + 1) & mask;
    }
    // Tested after the search, so a full table still finds the styles it has. Numbers stop at
    // 65534, which leaves `full` free as a marker.
    if (styles_.size() >= full) return full;
    styles_.push_back(r);
    keys_.push_back(key);
    slots_[slot] = uint16_t(styles_.size());
    // At least half the slots stay empty, which is what ends the probe loops. The 513th style
    // takes 1024 slots to 2048.
    if (styles_.size() * 2 > slots_.size()) rehash(slots_.size() * 2);
    return uint16_t(styles_.size() - 1);
}

void CellStore::allocate(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // Needs rows_ and columns_ already set, as the buffer is sized from them.
    clearBuffer(0);
    buffers_[1] = Buffer{};   // made when the program first switches to it
    active_ = 0;
    styles.clear();
    clusterChars_.clear();
    clusterStart_.assign(1, 0);
}

void CellStore::clearBuffer(int buffer, uint16_t style) {
    Buffer& b = buffers_[buffer];
    // The assignments below may move the storage that last_ points into.
    last_.row = -1;
    b.cells.assign(size_t(rows_) * columns_, StoredCell{0, style, 1, 0});
    b.numberRows(rows_);
    b.used.assign(size_t(rows_), 0);
    b.tailStyle.assign(size_t(rows_), style);
}

void CellStore::lookUp(int r) {
    Buffer& b = buffers_[active_];
    const uint16_t kept = b.kept(r);
    last_.row = r;
    last_.cells = &b.cells[size_t(kept) * columns_];
    last_.used = &b.used[kept];
}

void CellStore::blankRow(Buffer& b, uint16_t kept, StoredCell blank) {
    // `from` is the number of cells to write, starting at column 0. With 80 columns, 12 used and
    // the same tail style, 12 are written; with another style, all 80.
    const int from = blank.style == b.tailStyle[kept] ? b.used[kept] : columns_;
    fillCells(&b.cells[size_t(kept) * columns_], from, blank);
    b.used[kept] = 0;
    b.tailStyle[kept] = blank.style;
}

void CellStore::Buffer::numberRows(int rows) {
    rowOf.assign(size_t(rows) * 2, 0);
    for (int r = 0; r < rows; ++r) rowOf[r] = uint16_t(r);
    first = 0;
}

void CellStore::scrollRows(int top, int bottom, int count, StoredCell blank) {
    Buffer& b = buffers_[active_];
    const int height = bottom - top + 1;
    if (height <= 0 || count == 0) return;
    last_.row = -1;
    const int n = std::min(std::abs(count), height);
    if (count > 0 && top == 0 && bottom == rows_ - 1) {
        // The whole screen up: the index's window moves on, the row that
        // leaves the top coming in at the bottom.
        for (int i = 0; i < n; ++i) {
            // With 25 rows the index has 50 entries. Once first is 25 the window fills the upper
            // half, and the next step would write past the end, so it is copied down first.
            if (b.first == rows_) {
                std::copy_n(b.rowOf.begin() + rows_, rows_, b.rowOf.begin());
                b.first = 0;
            }
            b.rowOf[size_t(b.first + rows_)] = b.rowOf[size_t(b.first)];
            ++b.first;
        }
        for (int r = bottom - n + 1; r <= bottom; ++r) blankRow(b, b.kept(r), blank);
        return;
    }
    const auto rows = b.rowOf.begin() + b.first;
    if (count > 0) {
        std::rotate(rows + top, rows + top + n, rows + bottom + 1);
        for (int r = bottom - n + 1; r <= bottom; ++r) blankRow(b, b.kept(r), blank);
    } else {
        // Rows a b c d moved down by one become d a b c; d, now on top, is then blanked.
        std::rotate(rows + top, rows + bottom + 1 - n, rows + bottom + 1);
        for (int r = top; r < top + n; ++r) blankRow(b, b.kept(r), blank);
    }
}

void CellStore::resize(int rows, int columns, int shiftUp) {
    last_.row = -1;
    for (Buffer& b : buffers_) {
        if (b.cells.empty()) continue;   // the alternate screen, never used
        std::vector<StoredCell> cells(size_t(rows) * columns);
        // Only the active screen shifts: with shiftUp 3, its old row 3 becomes row 0 and the rows
        // above are lost.
        const int shift = &b == &buffers_[active_] ? shiftUp : 0;
        for (int r = 0; r < rows && r + shift < rows_; ++r) {
            const StoredCell* from = &b.cells[size_t(b.kept(r + shift)) * columns_];
            StoredCell* to = &cells[size_t(r) * columns];
            std::copy_n(from, std::min(columns, columns_), to);
            // A wide character cut in two by the new edge goes.
            if (columns < columns_ && to[columns - 1].width == 2) to[columns - 1] = StoredCell{};
        }
        b.cells.swap(cells);
        b.numberRows(rows);
        // Counting every column as used makes the next blanking write the full row, whatever its
        // tail holds.
        b.used.assign(size_t(rows), uint16_t(columns));
        b.tailStyle.assign(size_t(rows), 0);
    }
    // Set last, because the copying above still reads the buffers by their old dimensions.
    rows_ = rows;
    columns_ = columns;
}

uint32_t CellStore::joined(uint32_t text, char32_t ch) {
    char32_t chars[maxClusterChars];
    const int n = charsOf(text, chars, maxClusterChars);
    if (n >= maxClusterChars) return text;   // more marks than any terminal keeps
    chars[n] = ch;
    // Adds a new cluster even when text was one already; the old one stays until collect(). The
    // characters come from a local copy, so growing the vector can't disturb them.
    clusterChars_.insert(clusterChars_.end(), chars, chars + n + 1);
    clusterStart_.push_back(uint32_t(clusterChars_.size()));
    // The last start is only the end of the newest cluster, hence minus 2: the first cluster makes
    // the starts 0 and 2, and gets number 0.
    return clusterBit | uint32_t(clusterStart_.size() - 2);
}

int CellStore::charsOf(uint32_t text, char32_t* out, int max) const {
    if (text == 0) return 0;
    if (!(text & clusterBit)) {
        out[0] = text;
        return 1;
    }
    const uint32_t n = text & ~clusterBit;
    const uint32_t begin = clusterStart_[n], end = clusterStart_[n + 1];
    const int count = std::min(int(end - begin), max);
    std::copy_n(&clusterChars_[begin], count, out);
    return count;
}

char32_t CellStore::baseOf(uint32_t text) const {
    if (!(text & clusterBit)) return text;
    return clusterChars_[clusterStart_[text & ~clusterBit]];
}

void CellStore::collect() {
    StyleTable old = styles;
    styles.clear();
    // Old number to new one, with `full` meaning not met yet, so each style is interned once.
    std::vector<uint16_t> newStyle(old.size(), StyleTable::full);
    std::vector<char32_t> chars;
    std::vector<uint32_t> starts(1, 0);
    for (Buffer& b : buffers_) {
        for (StoredCell& cell : b.cells) {
            uint16_t& style = newStyle[cell.style];
            if (style == StyleTable::full) style = styles.intern(old.at(cell.style));
            cell.style = style;
            if (cell.text & clusterBit) {
                const uint32_t n = cell.text & ~clusterBit;
                // Reads the old tables while filling the new, which are swapped in only after both
                // buffers are done.
                chars.insert(chars.end(), clusterChars_.begin() + clusterStart_[n],
                             clusterChars_.begin() + clusterStart_[n + 1]);
                starts.push_back(uint32_t(chars.size()));
                cell.text = clusterBit | uint32_t(starts.size() - 2);
            }
        }
    }
    clusterChars_.swap(chars);
    clusterStart_.swap(starts);
    // The blank tails' style numbers are void now: count every cell used.
    for (Buffer& b : buffers_) std::fill(b.used.begin(), b.used.end(), uint16_t(columns_));
}

void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        // For example, U+20AC becomes E2 82 AC.
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

void CellStore::appendText(std::string& out, const StoredCell& cell) const {
    char32_t chars[maxClusterChars];
    const int n = charsOf(cell.text, chars, maxClusterChars);
    // An erased cell still takes up a column, so it gives a space.
    if (n == 0) out += ' ';
    for (int i = 0; i < n; ++i) appendUtf8(out, chars[i]);
}

}  // namespace terminal
