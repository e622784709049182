// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/font_format.h"

#include <cmath>

#include "platform/failure_codes.h"
#include "platform/item_reader.h"

namespace zadiriz {

namespace {
using failure_codes::input_past_end;
}  // namespace

// Each record is read as advance, then glyph, and the first failure returns at once with the
// record's index. On success the default result stands: failure 0 and entry 101.
FontReadResult read_font(std::span<const std::uint8_t> bytes, GlyphTable& glyphs,
                         AdvanceTable& advances) {
    ItemReader reader(bytes);
    for (int i = 0; i < glyph_count; ++i) {
        double advance = 0;
        if (const int failure = reader.read_number(advance); failure != 0)
            return {failure, FontItem::advance, i};
        const double rounded = std::round(advance);
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // too. It must precede the cast, since converting an out-of-range double is undefined.
        // Rounding comes first: 32767.4 passes as 32767, 32767.5 is refused.
        if (!(rounded >= -32768 && rounded <= 32767)) return {input_past_end, FontItem::advance, i};
        // Stored before the glyph is read, so a record whose glyph fails has its new advance
        // beside its old glyph.
        advances[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(rounded);
        std::string glyph;
        if (const int failure = reader.read_text(glyph); failure != 0)
            return {failure, FontItem::glyph, i};
        glyphs[static_cast<std::size_t>(i)] = std::move(glyph);
    }
    return {};
}

std::string font_file_name(std::string_view font_number) {
    return "ZIDO-" + std::string(font_number) + ".FNT";
}

int glyph_index(int character) {
    return character >= 32 && character < 32 + glyph_count ? character - 32 : -1;
}

int composite_part(std::string_view font_number, int index) {
    if (font_number != "7") return -1;
    // Adding 32 turns the entry back into a character code: entry 34 is 'B' and gives 95. The
    // results are table entries again, not codes.
    switch (index + 32) {
        case 'B':
        case 'E':
        case 'H':
        case 'K':
        case 'L':
        case 'R': return 95;
        case 'O':
        case 'Q': return 96;
        case 'V':
        case 'Y': return 97;
        case 'S': return 98;
        case 'G': return 99;
        case 'U': return 100;
        default: return -1;
    }
}

}  // namespace zadiriz
