// SPDX-License-Identifier: GPL-2.0-or-later
// Text at a character cell of either screen: the setup dialog, the title
// and the messages of the text screens; the status band (row 25 of the
// graphics screen) writes through StatusBand::print.
#pragma once

#include <string_view>

#include "platform/facets.h"

namespace zadiriz {

// Hides the text cursor, moves it to row and column (from 1) and writes the
// text from there.
inline void print_at(TextScreen& screen, int row, int column, std::string_view text) {
    screen.locate(row, column, false);
    screen.print(text);
}

}  // namespace zadiriz
