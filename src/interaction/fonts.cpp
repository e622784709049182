// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/fonts.h"

namespace zadiriz {

bool Fonts::load(std::string number) {
    number_ = std::move(number);
    // Far more than 101 records of the longest texts; a bigger file is cut.
    constexpr std::size_t max_font_file_bytes = 64 * 1024;
    const FileRead file = drives_.read_data_file(font_file_name(number_), max_font_file_bytes);
    if (file.failure != 0) {
        // The disk rows go on and the font row asks again: either way the
        // font is asked for again.
        (void)failures_.report(file.failure, FailureSite::font_open);
        return false;
    }
    const FontReadResult result = read_font(file.bytes, glyphs_, advances_);
    if (result.failure != 0) {
        (void)failures_.report(result.failure, result.item == FontItem::advance
                                                   ? FailureSite::font_width_read
                                                   : FailureSite::font_glyph_read);
        return false;
    }
    return true;
}

void Fonts::use(std::string number, const GlyphTable& glyphs, const AdvanceTable& advances) {
    number_ = std::move(number);
    glyphs_ = glyphs;
    advances_ = advances;
}

void Fonts::place_pen(Point at) {
    pen_.pen_x = static_cast<std::int16_t>(at.x);
    pen_.pen_y = static_cast<std::int16_t>(at.y);
}

int Fonts::draw_glyph(int index, int colour) {
    if (index < 0 || index >= glyph_count) return 0;
    const LineTarget draw = [this](int x1, int y1, int x2, int y2, int c) {
        canvas_.draw_line(x1, y1, x2, y2, c);
    };
    // The letter starts where its part left the pen.
    const int part = composite_part(number_, index);
    if (part >= 0) {
        pen_.pen_colour = colour;
        const int failure = run_draw_commands(glyph(part), pen_, draw);
        if (failure != 0) return failure;
    }
    pen_.pen_colour = colour;
    return run_draw_commands(glyph(index), pen_, draw);
}

}  // namespace zadiriz
