/*
 * Loads a numbered font file into the program's glyph and advance tables and draws single glyphs
 * from them. Loading parses the file's bytes straight into those tables and passes a failure on
 * with the step that caused it. Drawing runs a glyph's command string on the shared draw state, so
 * each glyph begins where the pen was left. In font "7" some capitals are drawn in two passes, a
 * shared part first.
 */
#include "text/font_file.h"

#include <cmath>

#include "platform/item_reader.h"
#include "shell/program.h"

namespace zadiriz {

namespace {
using failure_codes::input_past_end;
}  // namespace

FontReadResult read_font(std::span<const std::uint8_t> bytes, GlyphTable& glyphs,
                         AdvanceTable& advances) {
    ItemReader reader(bytes);
    for (int i = 0; i < glyph_count; ++i) {
        double advance = 0;
        if (const int failure = reader.read_number(advance); failure != 0)
            return {failure, FailureSite::font_width_read, i};
        const double rounded = std::round(advance);
        // Tested before the cast, which could not hold a larger value; written as a negation so
        // that NaN is refused too.
        if (!(rounded >= -32768 && rounded <= 32767))
            return {input_past_end, FailureSite::font_width_read, i};
        // Stored before the glyph is read: if that read fails, this entry has its new advance but
        // its old glyph.
        advances[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(rounded);
        std::string glyph;
        if (const int failure = reader.read_text(glyph); failure != 0)
            return {failure, FailureSite::font_glyph_read, i};
        glyphs[static_cast<std::size_t>(i)] = std::move(glyph);
    }
    return {};
}

std::string font_file_name(std::string_view font_number) {
    return "ZIDO-" + std::string(font_number) + ".FNT";
}

bool load_font(Program& program) {
    ProgramState& state = program.state;
    // Far more than 101 records of the longest texts; a bigger file is cut.
    constexpr std::size_t max_font_file_bytes = 64 * 1024;
    const FileRead file =
        program.platform.read_data_file(font_file_name(state.font_number), max_font_file_bytes);
    if (file.failure != 0) {
        program.fail(file.failure, FailureSite::font_open);
        return false;
    }
    // Reads directly into the live tables, so a failed load can leave a mix of new and old
    // entries.
    const FontReadResult result = read_font(file.bytes, state.glyph_table, state.advance_table);
    if (result.failure != 0) {
        program.fail(result.failure, result.site);
        return false;
    }
    return true;
}

int glyph_index(int character) {
    // 'A' (65) gives 33; the last code, 132, gives 100.
    return character >= 32 && character < 32 + glyph_count ? character - 32 : -1;
}

int composite_part(std::string_view font_number, int index) {
    if (font_number != "7") return -1;
    // Turns the index back into its character code: 34 is 'B', whose part is entry 95.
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

int draw_glyph(Program& program, int index, int colour) {
    // Such an index, like the -1 of glyph_index, draws nothing and counts as success.
    if (index < 0 || index >= glyph_count) return 0;
    ProgramState& state = program.state;
    Platform& platform = program.platform;
    const LineTarget draw = [&platform](int x1, int y1, int x2, int y2, int c) {
        platform.draw_line(x1, y1, x2, y2, c);
    };
    // The letter starts where its part left the pen.
    const int part = composite_part(state.font_number, index);
    if (part >= 0) {
        state.draw_state.pen_colour = colour;
        const int failure = run_draw_commands(state.glyph_table[static_cast<std::size_t>(part)],
                                              state.draw_state, draw);
        // A refused part ends the drawing before the letter itself is begun.
        if (failure != 0) return failure;
    }
    // Set again because the part ran on the same draw state.
    state.draw_state.pen_colour = colour;
    return run_draw_commands(state.glyph_table[static_cast<std::size_t>(index)], state.draw_state,
                             draw);
}

}  // namespace zadiriz
