// Ctrl+F5, Ctrl+F9 and Ctrl+F10: pixels rewritten one by one, without a
// snapshot or a question. The cursor is hidden first so that its own
// inversion never enters the result.
#include <string>

#include "shell/commands.h"
#include "tools/tool_steps.h"

namespace zadiriz {

namespace {

int invert_colour(int colour) { return 3 - colour; }

// Rows top to bottom, each from its right end to its left.
template <typename Change>
void for_each_block_pixel(Program& program, Change change) {
    const ProgramState& state = program.state;
    for (int y = state.block_top; y <= state.block_top + state.block_height; ++y)
        for (int x = state.block_left + state.block_width; x >= state.block_left; --x) change(x, y);
}

}  // namespace

ResumePoint colour_change_command(Program& program) {
    program.clear_status_band();
    program.print_at(25, 1, "CHANGE FROM ");
    const std::string from = program.read_colour_digit();
    if (is_escape(from)) {
        program.reset_status_band();
        return ResumePoint::show_readout;
    }
    program.click();
    program.print_at(25, 14, " TO ");
    const std::string to = program.read_colour_digit();
    if (is_escape(to)) {
        program.reset_status_band();
        return ResumePoint::show_readout;
    }
    program.reset_status_band();
    program.toggle_cursor();
    const int from_colour = colour_of(from), to_colour = colour_of(to);
    Platform& platform = program.platform;
    for_each_block_pixel(program, [&](int x, int y) {
        if (platform.read_pixel(x, y) == from_colour) platform.set_pixel(x, y, to_colour);
    });
    program.toggle_cursor();
    return ResumePoint::show_readout;
}

ResumePoint invert_block_command(Program& program) {
    program.toggle_cursor();
    Platform& platform = program.platform;
    for_each_block_pixel(program, [&](int x, int y) {
        platform.set_pixel(x, y, invert_colour(platform.read_pixel(x, y)));
    });
    program.toggle_cursor();
    program.click();
    return ResumePoint::wait_key;
}

// The status band is left alone.
ResumePoint invert_picture_command(Program& program) {
    program.toggle_cursor();
    Platform& platform = program.platform;
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < screen_width; ++x)
            platform.set_pixel(x, y, invert_colour(platform.read_pixel(x, y)));
    program.toggle_cursor();
    program.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz
