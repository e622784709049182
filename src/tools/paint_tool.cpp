// F5: fills the area around the cursor up to a border colour.
#include "shell/commands.h"
#include "tools/tool_answers.h"

namespace zadiriz {

ResumePoint paint_tool(Program& program) {
    auto& state = program.state;
    // The cursor stays visible beside both questions; the legend to their
    // left is kept.
    program.clear_prompt_field();
    program.print_at(25, 23, "PAINT COLOR? ");
    const std::string paint = program.read_colour_digit();
    if (!answers::is_escape(paint)) {
        state.tool_colour = answers::colour_of(paint);
        program.clear_prompt_field();
        program.print_at(25, 23, "BORDER COLOR? ");
        const std::string border = program.read_colour_digit();
        if (!answers::is_escape(border)) {
            state.border_colour = answers::colour_of(border);
            // Hidden first, so that the fill starts from the picture's own pixel.
            program.toggle_cursor();
            program.take_snapshot();
            program.platform.flood_fill(state.cursor_x, state.cursor_y, state.tool_colour,
                                        state.border_colour);
            program.clear_status_band();
            program.print_at(25, 1, "PAINT JOB OK  (Y/N) ");
            if (answers::refuses(program.read_status_line(1))) program.restore_snapshot();
            program.toggle_cursor();
        }
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
