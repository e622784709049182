// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/status_band.h"

#include <cstdio>
#include <string>

namespace zadiriz {

void StatusBand::beep() { (void)platform_.tone(870, 5); }

void StatusBand::click() { (void)platform_.tone(870, 1); }

void StatusBand::print_at(int row, int column, std::string_view text) {
    platform_.locate(row, column, false);
    platform_.print(text);
}

void StatusBand::beep_and_clear_prompt_field() {
    beep();
    print_at(25, 23, std::string(16, ' '));
}

void StatusBand::beep_and_clear() {
    beep();
    platform_.fill_box(0, 192, 319, 199, 0);
}

void StatusBand::beep_and_reset() {
    beep_and_clear();
    show_palette_legend();
}

void StatusBand::show_palette_legend() {
    print_at(25, 1, legend_texts[platform_.screen().palette == 0 ? 0 : 1]);
}

void StatusBand::show_cursor_readout() {
    char readout[32];
    std::snprintf(readout, sizeof readout, "X%3d Y%3d |%2d", cursor_.x, cursor_.y, cursor_.step);
    print_at(25, 26, readout);
}

}  // namespace zadiriz
