// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/status_band.h"

#include <cstdio>
#include <string>

#include "interaction/screen_text.h"

namespace zadiriz {

void StatusBand::print(int column, std::string_view text) { print_at(screen_, 25, column, text); }

void StatusBand::beep_and_clear_prompt_field() {
    sounds_.beep();
    // Sixteen blanks from column 23 end at column 38.
    print(23, std::string(16, ' '));
}

void StatusBand::beep_and_clear() {
    sounds_.beep();
    canvas_.fill_box(0, 192, 319, 199, 0);
}

void StatusBand::beep_and_reset() {
    beep_and_clear();
    show_palette_legend();
}

void StatusBand::show_palette_legend() {
    // Both legends are 25 characters long, so either one fully covers the other.
    print(1, legend_texts[screen_.screen().palette == 0 ? 0 : 1]);
}

void StatusBand::show_cursor_readout() {
    char readout[32];
    // The fixed widths make 13 characters, as in X  5 Y191 | 8, so a shorter number leaves no
    // digit of the last readout behind.
    std::snprintf(readout, sizeof readout, "X%3d Y%3d |%2d", cursor_.x(), cursor_.y(),
                  cursor_.step());
    print(26, readout);
}

}  // namespace zadiriz
