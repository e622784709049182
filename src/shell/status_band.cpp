// The small routines that write the status band, row 25 of the graphics
// screen: the palette legend in columns 1 to 25, the cursor readout in 26 to
// 38, the prompt field in 23 to 38.
#include <cstdio>

#include "shell/program.h"

namespace zadiriz {

void Program::beep() { (void)platform.tone(870, 5); }

void Program::click() { (void)platform.tone(870, 1); }

void Program::print_at(int row, int column, std::string_view text) {
    platform.locate(row, column, false);
    platform.print(text);
}

void Program::clear_prompt_field() {
    beep();
    print_at(25, 23, std::string(16, ' '));
}

void Program::clear_status_band() {
    beep();
    platform.fill_box(0, 192, 319, 199, 0);
}

void Program::reset_status_band() {
    clear_status_band();
    show_palette_legend();
}

void Program::show_palette_legend() {
    print_at(25, 1, state.legend_texts[state.palette_choice == 0 ? 0 : 1]);
}

void Program::show_cursor_readout() {
    char readout[32];
    std::snprintf(readout, sizeof readout, "X%3d Y%3d |%2d", state.cursor_x, state.cursor_y,
                  state.step_size);
    print_at(25, 26, readout);
}

void Program::toggle_cursor() {
    (void)platform.put_block(state.cursor_x, state.cursor_y, state.cursor_sprite,
                             BlockAction::exclusive_or);
}

void Program::plot_at_cursor() {
    platform.set_pixel(state.cursor_x, state.cursor_y, state.draw_colour);
}

}  // namespace zadiriz
