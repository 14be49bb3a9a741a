// The shadow screen over libvterm.
#include "platform/terminal/shadow_screen.h"

#include <vterm.h>

namespace terminal {
namespace {

Colour colourOf(const VTermColor& c, bool isDefault) {
    Colour out;
    if (isDefault) return out;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.kind = 1;
        out.index = c.indexed.idx;
    } else {
        out.kind = 2;
        out.red = c.rgb.red;
        out.green = c.rgb.green;
        out.blue = c.rgb.blue;
    }
    return out;
}

void discardOutput(const char*, size_t, void*) {}   // answers are the real terminal's job

}  // namespace

int ShadowScreen::setTermProp(int prop, void* value, void* user) {
    auto* self = static_cast<ShadowScreen*>(user);
    const VTermValue* v = static_cast<const VTermValue*>(value);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = v->boolean; break;
        case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = v->boolean; break;
        case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = v->number; break;
        case VTERM_PROP_ALTSCREEN: self->altScreen_ = v->boolean; break;
        case VTERM_PROP_MOUSE: self->mouse_ = v->number; break;
        default: break;
    }
    return 1;
}

ShadowScreen::ShadowScreen(int rows, int columns) : rows_(rows), columns_(columns) {
    vterm_ = vterm_new(rows, columns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, discardOutput, nullptr);
    screen_ = vterm_obtain_screen(vterm_);
    state_ = vterm_obtain_state(vterm_);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
            return ShadowScreen::setTermProp(int(prop), val, user);
        };
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // A reset announces the defaults; none of them was set by the program.
    cursorShape_ = 0;
}

ShadowScreen::~ShadowScreen() { vterm_free(vterm_); }

void ShadowScreen::feed(const uint8_t* data, size_t count) {
    vterm_input_write(vterm_, reinterpret_cast<const char*>(data), count);
}

void ShadowScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
}

Cell ShadowScreen::cell(int row, int column) const {
    VTermScreenCell c;
    Cell out;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &c)) return out;
    if (c.chars[0] == uint32_t(-1)) {
        // The right half of a wide character: libvterm keeps a stale pen
        // there, so it takes its left half's.
        out = column > 0 ? cell(row, column - 1) : Cell{};
        for (char32_t& ch : out.chars) ch = 0;
        out.width = 0;
        return out;
    } else {
        for (int i = 0; i < 6 && c.chars[i] != 0; ++i) out.chars[i] = c.chars[i];
        out.width = c.width == 2 ? 2 : 1;
    }
    Rendition& r = out.rendition;
    r.bold = c.attrs.bold;
    r.underline = c.attrs.underline;
    r.italic = c.attrs.italic;
    r.blink = c.attrs.blink;
    r.reverse = c.attrs.reverse;
    r.strike = c.attrs.strike;
    r.font = c.attrs.font;
    r.foreground = colourOf(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
    r.background = colourOf(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    return out;
}

ShadowCursor ShadowScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    ShadowCursor out;
    out.row = pos.row;
    out.column = pos.col;
    out.visible = cursorVisible_;
    if (cursorShape_ != 0) {
        // DECSCUSR: 1/2 block, 3/4 underline, 5/6 bar; odd ones blink.
        const int base = cursorShape_ == VTERM_PROP_CURSORSHAPE_UNDERLINE ? 3
                         : cursorShape_ == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? 5 : 1;
        out.shape = base + (cursorBlink_ ? 0 : 1);
    }
    return out;
}

Rendition ShadowScreen::pen() const {
    VTermValue v;
    Rendition r;
    vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &v);
    r.bold = v.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &v);
    r.underline = uint8_t(v.number);
    vterm_state_get_penattr(state_, VTERM_ATTR_ITALIC, &v);
    r.italic = v.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &v);
    r.blink = v.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &v);
    r.reverse = v.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_STRIKE, &v);
    r.strike = v.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_FONT, &v);
    r.font = uint8_t(v.number);
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v);
    r.foreground = colourOf(v.color, VTERM_COLOR_IS_DEFAULT_FG(&v.color));
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &v);
    r.background = colourOf(v.color, VTERM_COLOR_IS_DEFAULT_BG(&v.color));
    return r;
}

std::string ShadowScreen::text() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        std::string line;
        for (int col = 0; col < columns_; ++col) {
            const Cell c = cell(row, col);
            if (c.width == 0) continue;
            if (c.chars[0] == 0) {
                line += ' ';
                continue;
            }
            for (char32_t ch : c.chars) {
                if (ch == 0) break;
                if (ch < 0x80) {
                    line += char(ch);
                } else if (ch < 0x800) {
                    line += char(0xC0 | (ch >> 6));
                    line += char(0x80 | (ch & 0x3F));
                } else if (ch < 0x10000) {
                    line += char(0xE0 | (ch >> 12));
                    line += char(0x80 | ((ch >> 6) & 0x3F));
                    line += char(0x80 | (ch & 0x3F));
                } else {
                    line += char(0xF0 | (ch >> 18));
                    line += char(0x80 | ((ch >> 12) & 0x3F));
                    line += char(0x80 | ((ch >> 6) & 0x3F));
                    line += char(0x80 | (ch & 0x3F));
                }
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace terminal
