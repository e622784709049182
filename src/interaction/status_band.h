// SPDX-License-Identifier: GPL-2.0-or-later
// The status band, row 25 of the graphics screen: the palette legend in
// columns 1 to 25, the cursor readout in 26 to 38, the prompt field in 23
// to 38. The clearing routines beep, and say so in their names.
#pragma once

#include <array>
#include <string_view>

#include "interaction/cursor.h"
#include "interaction/sounds.h"
#include "platform/facets.h"

namespace zadiriz {

class StatusBand {
  public:
    StatusBand(TextScreen& screen, DrawingCanvas& canvas, Sounds& sounds, const Cursor& cursor)
        : screen_(screen), canvas_(canvas), sounds_(sounds), cursor_(cursor) {}

    // Hides the text cursor and writes the text in the band from `column`
    // (from 1). On the text screen, row 25 stands in for the band.
    void print(int column, std::string_view text);

    // Beeps, then blanks columns 23 to 38.
    void beep_and_clear_prompt_field();
    // Beeps, then blanks the whole band.
    void beep_and_clear();
    // beep_and_clear, then the palette legend.
    void beep_and_reset();
    // The legend of the palette the screen shows.
    void show_palette_legend();
    void show_cursor_readout();

    static constexpr std::array<std::string_view, 2> legend_texts = {"1.GREEN 2.RED 3.BROWN    ",
                                                                     "1.CYAN 2.MAGENTA 3.WHITE "};

  private:
    TextScreen& screen_;
    DrawingCanvas& canvas_;
    Sounds& sounds_;
    const Cursor& cursor_;
};

}  // namespace zadiriz
