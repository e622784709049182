// F5: fills the area around the cursor up to a border colour.
#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

ResumePoint paint_tool(Program& program) {
    auto& state = program.state;
    // The cursor stays visible beside both questions; the legend to their
    // left is kept.
    if (ask_tool_colour(program, "PAINT COLOR? ")) {
        if (const std::optional<int> border = ask_colour(program, "BORDER COLOR? ")) {
            state.border_colour = *border;
            // Hidden first, so that the fill starts from the picture's own pixel.
            program.toggle_cursor();
            program.take_snapshot();
            program.platform.flood_fill(state.cursor_x, state.cursor_y, state.tool_colour,
                                        state.border_colour);
            if (!confirmed(program, "PAINT JOB OK  (Y/N) ")) program.restore_snapshot();
            program.toggle_cursor();
        }
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
