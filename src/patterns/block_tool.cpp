// Ctrl+F7: marks the block that the grid, the colour change and the block
// inversion work in. The rubber-band outline is drawn into the picture and
// the snapshot repairs it at the end.
#include <algorithm>
#include <cstdlib>

#include "shell/commands.h"

namespace zadiriz {

namespace {

const std::string legend_blanks(25, ' ');

void draw_outline(Program& program, int colour) {
    const ProgramState& state = program.state;
    program.platform.draw_box(state.anchor.x, state.anchor.y, state.cursor_x, state.cursor_y,
                              colour);
}

void set_block(Program& program) {
    ProgramState& state = program.state;
    const Point a = state.anchor;
    const Point c{state.cursor_x, state.cursor_y};
    state.block_left = std::min(a.x, c.x);
    state.block_right = std::max(a.x, c.x);
    state.block_top = std::min(a.y, c.y);
    state.block_bottom = std::max(a.y, c.y);
    state.block_width = std::abs(c.x - a.x);
    state.block_height = std::abs(c.y - a.y);
}

}  // namespace

ResumePoint block_tool(Program& program) {
    ProgramState& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    program.print_at(25, 1, legend_blanks);
    state.active_tool = ActiveTool::block_definition;
    program.beep();
    program.print_at(25, 1, "DEFINE BLOCK");
    program.toggle_cursor();
    program.take_snapshot();
    for (;;) {
        const Key key = program.platform.wait_key();
        if (key.extended()) {
            draw_outline(program, 0);
            state.key_code = key.code;
            // Every key leads back to the same redraw.
            (void)program.tool_key_handler();
            draw_outline(program, 3);
            program.show_cursor_readout();
        } else if (key.character == chars::enter) {
            program.restore_snapshot();
            set_block(program);
            program.print_at(25, 1, legend_blanks);
            program.click();
            program.print_at(25, 1, "BLOCK HAS BEEN SET!!");
            program.platform.message_pause();
            break;
        } else if (key.character == chars::escape) {
            program.restore_snapshot();
            break;
        }
    }
    program.reset_status_band();
    program.toggle_cursor();
    state.active_tool = ActiveTool::none;
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
