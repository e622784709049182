// F10 and F4: a line or a box outline between the anchor and the moving
// cursor, previewed in the picture until it is confirmed.
#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

void draw_line_to_anchor(Program& program, int colour) {
    const ProgramState& state = program.state;
    program.platform.draw_line(state.cursor_x, state.cursor_y, state.anchor.x, state.anchor.y,
                               colour);
}

void draw_box_to_anchor(Program& program, int colour) {
    const ProgramState& state = program.state;
    program.platform.draw_box(state.cursor_x, state.cursor_y, state.anchor.x, state.anchor.y,
                              colour);
}

}  // namespace

ResumePoint line_tool(Program& program) {
    ProgramState& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    program.toggle_cursor();
    if (ask_tool_colour(program, "LINE COLOR? ")) {
        program.clear_status_band();
        program.print_at(25, 1, "L I N E ! ");
        program.show_cursor_readout();
        state.active_tool = ActiveTool::line;
        program.take_snapshot();
        const auto draw = [&](int colour) { draw_line_to_anchor(program, colour); };
        run_rubber_band(program, draw, RedrawAfter::moves);
        const bool keep = confirmed(program, "LINE OK  (Y/N) ");
        program.restore_snapshot();
        if (keep) draw(state.tool_colour);
    }
    program.reset_status_band();
    state.active_tool = ActiveTool::none;
    // The cursor stays at the free end of the line.
    program.toggle_cursor();
    return ResumePoint::show_readout;
}

// The cursor shows while the colour is asked, and the tool ends with it back
// at the corner where the box began.
ResumePoint box_tool(Program& program) {
    ProgramState& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    if (!ask_tool_colour(program, "BOX COLOR? ")) {
        program.reset_status_band();
        return ResumePoint::show_readout;
    }
    program.clear_status_band();
    program.print_at(25, 1, "B O X !");
    program.show_cursor_readout();
    program.toggle_cursor();
    state.active_tool = ActiveTool::box;
    program.take_snapshot();
    const auto draw = [&](int colour) { draw_box_to_anchor(program, colour); };
    run_rubber_band(program, draw, RedrawAfter::moves);
    const bool keep = confirmed(program, "BOX OK  (Y/N) ");
    program.restore_snapshot();
    if (keep) draw(state.tool_colour);
    return finish_at_anchor(program);
}

}  // namespace zadiriz
