// Alt+S: the rectangle between the anchor and the cursor becomes the pattern.
// Nothing marks the rectangle; the user sees only the cursor.
#include "patterns/patterns.h"
#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

void show_selection_status(Program& program) {
    program.print_at(25, 1, "DEFINE PATTERN");
    program.show_cursor_readout();
}

// False when the rectangle is too large; the selection then goes on.
bool capture(Program& program) {
    ProgramState& state = program.state;
    const Point cursor{state.cursor_x, state.cursor_y};
    if (pattern_size_estimate(state.anchor, cursor) > pattern_estimate_limit) {
        (void)program.platform.tone(870, 10);
        program.print_at(25, 1, "PATTERN TOO LARGE!");
        program.platform.message_pause();
        program.clear_status_band();
        show_selection_status(program);
        return false;
    }
    program.toggle_cursor();
    std::vector<std::uint8_t> image;
    program.check(program.platform.get_block(state.anchor.x, state.anchor.y, cursor.x, cursor.y,
                                             pattern_buffer_bytes, image),
                  FailureSite::pattern_capture);
    // Only the new image's bytes change: what lies after it in the buffer
    // is kept, and is saved with the buffer.
    store_pattern_bytes(state, image);
    program.beep();
    program.print_at(25, 1, "PATTERN HAS BEEN SET!");
    program.platform.message_pause();
    program.toggle_cursor();
    return true;
}

}  // namespace

ResumePoint pattern_tool(Program& program) {
    ProgramState& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    program.clear_status_band();
    show_selection_status(program);
    state.active_tool = ActiveTool::pattern_definition;
    for (;;) {
        const Key key = program.platform.wait_key();
        if (key.extended()) {
            program.toggle_cursor();
            state.key_code = key.code;
            // Every key leads back to the same redraw.
            (void)program.tool_key_handler();
            program.toggle_cursor();
            program.show_cursor_readout();
        } else if (key.character == chars::enter) {
            if (capture(program)) break;
        } else if (key.character == chars::escape) {
            break;
        }
    }
    program.toggle_cursor();
    return finish_at_anchor(program);
}

}  // namespace zadiriz
