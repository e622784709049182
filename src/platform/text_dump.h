// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's characters as text: what --dump-text writes and what tests
// compare against.
#pragma once

#include <string>

#include "platform/screen_state.h"

namespace zadiriz {

// One row (1..25) as code page 437 codes: 80 cells on the text screen; 40
// on the graphics screen, each read back from its pixels: one character of
// the 8 by 8 font in one colour on colour 0 gives that character, a cell of
// colour 0 alone a blank, any other cell '?'. Trailing blanks dropped.
std::string screen_row_codes(const ScreenState& screen, int row);

// All 25 rows in UTF-8, each ended by a line feed.
std::string screen_text_utf8(const ScreenState& screen);

}  // namespace zadiriz
