// SPDX-License-Identifier: GPL-2.0-or-later
// Font files: for each of 101 character codes from the blank on, an advance
// in pixels and a glyph written in the drawing-command language. A record is
// two items, the advance and the glyph string, on one line with a comma
// between them or on two lines. Pure over bytes; the program's loaded font
// and its drawing on the screen are interaction/fonts.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zadiriz {

inline constexpr int glyph_count = 101;
// Longest text item; longer ones are cut to this.
inline constexpr std::size_t max_text_item = 255;

using GlyphTable = std::array<std::string, glyph_count>;
using AdvanceTable = std::array<std::int16_t, glyph_count>;

// The two items of a record.
enum class FontItem { advance, glyph };

// Where reading a font stopped: failure 0 after all 101 records, else the
// code and the item of the record that failed.
struct FontReadResult {
    int failure = 0;
    FontItem item = FontItem::advance;
    int entry = glyph_count;  // the record that failed
};

// Fills both tables in record order; the entries before a failure keep their
// new values, the later ones what they held. Bytes after the 101st record
// are never looked at. An advance outside -32768..32767 is refused like a
// file that ends early.
FontReadResult read_font(std::span<const std::uint8_t> bytes, GlyphTable& glyphs,
                         AdvanceTable& advances);

// "ZIDO-" + number + ".FNT".
std::string font_file_name(std::string_view font_number);

// The table entry of a character code 32..132, or -1.
int glyph_index(int character);
// In font "7", the entry of the shared strokes drawn before a capital, or -1.
int composite_part(std::string_view font_number, int index);

}  // namespace zadiriz
