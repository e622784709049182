// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/text_dump.h"

#include <cstdint>
#include <unordered_map>

#include "platform/cp437_font.h"

namespace zadiriz {

namespace {

// Reads the screen back as characters, in code page 437 or in UTF-8. screen_text_utf8 takes each
// row from screen_row_codes and converts its codes. On the text screen these come straight from
// the cells; on the graphics screen graphics_cell has to recognise them by their pixels. It packs
// the eight rows of a cell into one number with glyph_key and looks that up in a table built from
// the font on its first call.
std::uint64_t glyph_key(const Glyph8x8& glyph) {
    std::uint64_t key = 0;
    for (const std::uint8_t row : glyph) key = (key << 8) | row;
    return key;
}

// Several codes share a picture (blanks, for one); printable ASCII wins,
// then the lowest code.
std::unordered_map<std::uint64_t, std::uint8_t> make_glyph_lookup() {
    std::unordered_map<std::uint64_t, std::uint8_t> lookup;
    const auto& font = cp437_font();
    // Counting down and overwriting leaves the lowest code in this range where several share a
    // picture.
    for (int code = 126; code >= 32; --code)
        lookup[glyph_key(font[code])] = static_cast<std::uint8_t>(code);
    for (int code = 255; code >= 0; --code) {
        if (code >= 32 && code <= 126) continue;
        lookup.try_emplace(glyph_key(font[code]), static_cast<std::uint8_t>(code));
    }
    return lookup;
}

char graphics_cell(const ScreenState& screen, int row, int column) {
    static const auto lookup = make_glyph_lookup();
    int ink = 0;
    Glyph8x8 glyph{};
    for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            // Rows and columns count from 1: cell (1, 1) starts at pixel (0, 0), and row 25,
            // column 40 at (312, 192).
            const int value = read_pixel(screen.video, 8 * (column - 1) + dx, 8 * (row - 1) + dy);
            if (value == 0) continue;
            if (ink != 0 && value != ink) return '?';
            ink = value;
            // The leftmost pixel is the highest bit, 0x80, and the rightmost 0x01. The ink's
            // colour is dropped, so that a character matches in whichever colour it was drawn.
            glyph[dy] = static_cast<std::uint8_t>(glyph[dy] | (0x80 >> dx));
        }
    }
    if (ink == 0) return ' ';
    const auto found = lookup.find(glyph_key(glyph));
    return found == lookup.end() ? '?' : static_cast<char>(found->second);
}

// Handles code points up to 0xFFFF, in one to three bytes: 0xE9 becomes C3 A9, and 0x2588 becomes
// E2 96 88.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string screen_row_codes(const ScreenState& screen, int row) {
    std::string line;
    if (screen.mode == ScreenMode::text) {
        for (int column = 1; column <= text_columns; ++column)
            line.push_back(static_cast<char>(screen.cell(row, column).character));
    } else {
        for (int column = 1; column <= graphics_text_columns; ++column)
            line.push_back(graphics_cell(screen, row, column));
    }
    // The '?' of an unreadable cell is kept; blanks (and code 0 and 255,
    // which show as blanks) are trimmed from the end.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    return line;
}

std::string screen_text_utf8(const ScreenState& screen) {
    std::string out;
    for (int row = 1; row <= text_rows; ++row) {
        for (const char c : screen_row_codes(screen, row)) {
            // char may be signed, and codes from 128 up would then be negative.
            const auto code = static_cast<std::uint8_t>(c);
            // A code 0 with something after it is still in the row; it goes out as a space, not as
            // a NUL byte.
            append_utf8(out, code == 0 ? U' ' : cp437_to_unicode(code));
        }
        // Added for an empty row too, so the line number stays the row number.
        out.push_back('\n');
    }
    return out;
}

}  // namespace zadiriz
