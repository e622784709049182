// Alt+E: sets the whole screen, or a rectangle spanned with the cursor, to
// colour 0.
#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

enum class EraseMode { escaped, all, part };

EraseMode ask_mode(Program& program) {
    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, "ERASE (A)ll (P)art ");
        const std::string answer = program.read_status_line(1);
        if (is_escape(answer)) return EraseMode::escaped;
        if (answer == "A") return EraseMode::all;
        if (answer.empty() || answer == "P") return EraseMode::part;
    }
}

// The rectangle between the anchor and the cursor, with an outline in
// colour 3 as its preview; the cursor shows on the outline's moving corner.
void erase_part(Program& program) {
    auto& state = program.state;
    Platform& platform = program.platform;
    const Point anchor = state.anchor;
    program.clear_status_band();
    program.print_at(25, 1, "E  R  A  S  E  !");
    program.show_cursor_readout();
    program.toggle_cursor();
    program.take_snapshot();
    state.active_tool = ActiveTool::erase;
    for (;;) {
        const Key key = platform.wait_key();
        if (key.character == chars::enter) {
            // The snapshot repairs what earlier previews crossed.
            program.restore_snapshot();
            platform.fill_box(state.cursor_x, state.cursor_y, anchor.x, anchor.y, 0);
            return;
        }
        if (key.character == chars::escape) {
            program.restore_snapshot();
            return;
        }
        if (!key.extended()) continue;
        platform.draw_box(state.cursor_x, state.cursor_y, anchor.x, anchor.y, 0);
        state.key_code = key.code;
        // Moves, F7 and every other extended key alike go on at the redraw.
        (void)program.tool_key_handler();
        platform.draw_box(state.cursor_x, state.cursor_y, anchor.x, anchor.y, 3);
        program.show_cursor_readout();
        program.toggle_cursor();
    }
}

}  // namespace

ResumePoint erase_tool(Program& program) {
    auto& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    const EraseMode mode = ask_mode(program);
    if (mode == EraseMode::escaped) {
        // The cursor was never hidden and has not moved.
        program.reset_status_band();
        return ResumePoint::show_readout;
    }
    if (mode == EraseMode::all) {
        program.toggle_cursor();
        program.take_snapshot();
        program.platform.clear_screen();
    } else {
        erase_part(program);
    }
    if (!confirmed(program, "ERASURE OK  (Y/N) ")) program.restore_snapshot();
    return finish_at_anchor(program);
}

}  // namespace zadiriz
