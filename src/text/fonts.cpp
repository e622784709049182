// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/fonts.h"

#include "shell/program.h"

namespace zadiriz {

bool load_font(Program& program) {
    ProgramState& state = program.state;
    // Far more than 101 records of the longest texts; a bigger file is cut.
    constexpr std::size_t max_font_file_bytes = 64 * 1024;
    // The size cap bounds what is held in memory. A file cut by it still loads if its first 101
    // records fit, since nothing after them is looked at.
    const FileRead file =
        program.platform.read_data_file(font_file_name(state.font_number), max_font_file_bytes);
    if (file.failure != 0) {
        program.fail(file.failure, FailureSite::font_open);
        return false;
    }
    // The program's own tables are filled in place, so a failure partway can leave new entries
    // ahead of those of the font before.
    const FontReadResult result = read_font(file.bytes, state.glyph_table, state.advance_table);
    if (result.failure != 0) {
        program.fail(result.failure, result.item == FontItem::advance
                                         ? FailureSite::font_width_read
                                         : FailureSite::font_glyph_read);
        return false;
    }
    return true;
}

int draw_glyph(Program& program, int index, int colour) {
    // glyph_index gives -1 for a code outside 32..132, such as 133; that draws nothing and counts
    // as success.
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
        // A refused part ends the glyph before its letter is begun; strokes already drawn stay.
        if (failure != 0) return failure;
    }
    // Set again because the part ran on the same draw_state and may have left another colour
    // there.
    state.draw_state.pen_colour = colour;
    return run_draw_commands(state.glyph_table[static_cast<std::size_t>(index)], state.draw_state,
                             draw);
}

}  // namespace zadiriz
