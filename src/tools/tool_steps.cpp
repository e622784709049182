/*
 * Asks for a tool's colour, lets its figure follow the cursor and puts the cursor back where the
 * tool began. The steps meet in program.state: ask_tool_colour stores the colour that
 * run_rubber_band reads at each redraw. The tool itself must set anchor before finish_at_anchor
 * copies it back.
 */
#include "tools/tool_steps.h"

namespace zadiriz {

int colour_of(const std::string& digit) { return round_to_whole(numeric_value(digit)); }

std::optional<int> ask_colour(Program& program, std::string_view question) {
    program.clear_prompt_field();
    program.print_at(25, 23, question);
    const std::string answer = program.read_colour_digit();
    if (is_escape(answer)) return std::nullopt;
    return colour_of(answer);
}

bool ask_tool_colour(Program& program, std::string_view question) {
    const std::optional<int> colour = ask_colour(program, question);
    if (colour) program.state.tool_colour = *colour;
    return colour.has_value();
}

void run_rubber_band(Program& program, const std::function<void(int colour)>& draw_figure,
                     RedrawAfter redraw) {
    for (;;) {
        const Key key = program.platform.wait_key();
        if (!key.extended()) {
            if (key.character == chars::enter || key.character == chars::escape) return;
            continue;
        }
        // Erased before the key is handled, because the figure is drawn from the current cursor
        // position and a move would lose the old outline.
        draw_figure(0);
        program.state.key_code = key.code;
        const ToolContinue next = program.tool_key_handler();
        if (next == ToolContinue::after_move || redraw == RedrawAfter::every_key) {
            draw_figure(program.state.tool_colour);
            program.show_cursor_readout();
        }
    }
}

ResumePoint finish_at_anchor(Program& program) {
    ProgramState& state = program.state;
    program.reset_status_band();
    state.active_tool = ActiveTool::none;
    state.cursor_x = state.anchor.x;
    state.cursor_y = state.anchor.y;
    // Toggled only after the position is restored; the tool must have switched the cursor off
    // before.
    program.toggle_cursor();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
