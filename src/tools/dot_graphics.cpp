// Alt+G: freehand drawing. Every move first sets the pixel the cursor is
// leaving to the dot colour, so the cursor leaves a trail behind it.
#include "help/help_viewer.h"
#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

constexpr int dot_graphics_help_page = 6;

void show_title(Program& program) {
    program.clear_status_band();
    program.print_at(25, 1, "DOT x DOT GRAPHICS");
    program.show_cursor_readout();
}

void ask_dot_colour(Program& program) {
    program.reset_status_band();
    program.print_at(25, 23, "DOT COLOR? ");
    const std::string answer = program.read_colour_digit();
    if (!is_escape(answer)) program.state.draw_colour = colour_of(answer);
    show_title(program);
}

// The viewer keeps the picture in the one shared snapshot, which then
// becomes the one a refusal restores. It is taken with the cursor hidden,
// as the tool's own is, so that a refusal cannot leave the cursor's mark
// behind in the picture.
void show_dot_graphics_help(Program& program) {
    program.state.help_page = dot_graphics_help_page;
    program.toggle_cursor();
    show_help(program);
    program.toggle_cursor();
}

}  // namespace

ResumePoint dot_graphics(Program& program) {
    auto& state = program.state;
    state.draw_colour = 0;
    show_title(program);
    program.toggle_cursor();
    program.take_snapshot();
    program.toggle_cursor();

    for (;;) {
        const Key key = program.platform.wait_key();
        // Esc and every other ordinary key end the drawing.
        if (!key.extended()) break;
        state.key_code = key.code;
        if (Program::is_move_code(key.code)) {
            // The dot replaces the cursor's mark, so no toggle is needed.
            program.plot_at_cursor();
            program.move_cursor(key.code);
            program.toggle_cursor();
            program.show_cursor_readout();
        } else if (key.code == alt_letter_code('D')) {
            ask_dot_colour(program);
        } else if (key.code == alt_letter_code('H')) {
            show_dot_graphics_help(program);
        } else if (key.code == key_codes::f7) {
            program.step_rate_command();
        }
    }

    if (!confirmed(program, "DOT GRAPHICS OK  (Y/N) ")) {
        program.restore_snapshot();
        program.toggle_cursor();
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
