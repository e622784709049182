// Ctrl+F8: evenly spaced lines inside the block. The cursor plays no part.
#include <string_view>

#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

enum class GridMode { horizontal, vertical, both };

void draw_grid(Program& program, int spacing, GridMode mode) {
    const ProgramState& state = program.state;
    const int left = state.block_left, top = state.block_top;
    const int width = state.block_width, height = state.block_height;
    const int colour = state.tool_colour;
    // With both, the lines stop at the last crossing so that no line sticks
    // out of the last whole cell.
    const bool cut = mode == GridMode::both;
    if (mode != GridMode::vertical) {
        const int right = left + width - (cut ? width % spacing : 0);
        for (int j = 0; j <= height; j += spacing)
            program.platform.draw_line(left, top + j, right, top + j, colour);
    }
    if (mode != GridMode::horizontal) {
        const int bottom = top + height - (cut ? height % spacing : 0);
        for (int j = 0; j <= width; j += spacing)
            program.platform.draw_line(left + j, top, left + j, bottom, colour);
    }
}

// 0 when escaped.
int ask_spacing(Program& program) {
    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, "GRID SPACE (1 to 99) ");
        const std::string answer = program.read_status_line(2);
        if (is_escape(answer)) return 0;
        const double value = numeric_value(answer);
        if (value >= 1) return round_to_whole(value);
    }
}

bool ask_mode(Program& program, GridMode& mode) {
    constexpr std::string_view letters = "HVB";
    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, "GRID (H)orz. (V)ert. (B)oth ");
        const std::string answer = program.read_status_line(1);
        if (is_escape(answer)) return false;
        const std::size_t found = answer.empty() ? 0 : letters.find(answer[0]);
        if (found != std::string_view::npos) {
            mode = static_cast<GridMode>(found);
            return true;
        }
    }
}

}  // namespace

ResumePoint grid_tool(Program& program) {
    int spacing = 0;
    GridMode mode = GridMode::horizontal;
    if (ask_tool_colour(program, "GRID COLOR? ")) spacing = ask_spacing(program);
    if (spacing > 0 && ask_mode(program, mode)) {
        program.toggle_cursor();
        program.take_snapshot();
        draw_grid(program, spacing, mode);
        if (!confirmed(program, "GRID OK  (Y/N)? ")) program.restore_snapshot();
        program.toggle_cursor();
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
