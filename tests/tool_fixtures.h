// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts that set up small pictures for the drawing-tool tests, drawn
// from the command loop with the program's own dot graphics and paint, and
// helpers to look at the result.
#pragma once

#include <string>

#include "harness.h"
#include "script_helpers.h"

namespace zadiriz::testing {

// A trail of dot graphics in `colour` from (x, y) along `moves`, confirmed.
inline std::string trail(int x, int y, int colour, const std::string& moves) {
    return go_to(x, y) + "<Alt+G><Alt+D>" + std::to_string(colour) + "<Enter>" + moves +
           "<Enter>Y<Enter>";
}

// The outline of a square of `size` + 1 pixels a side, top-left at (left, top).
inline std::string square(int left, int top, int size, int colour) {
    return trail(left, top, colour,
                 keys("Right", size) + keys("Down", size) + keys("Left", size) + keys("Up", size));
}

// Paints the whole blank screen in `colour`.
inline std::string fill_screen(int colour) {
    return "<F5>" + std::to_string(colour) + "<Enter>3<Enter>Y<Enter>";
}

// Compares the drawing area only (rows 0 to 191), naming the first
// difference.
inline ::testing::AssertionResult same_drawing_area(const VideoMemory& expected,
                                                    const VideoMemory& actual) {
    VideoMemory with_band = expected;
    for (int y = drawing_area_bottom + 1; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) set_pixel(with_band, x, y, read_pixel(actual, x, y));
    return same_pixels(with_band, actual);
}

}  // namespace zadiriz::testing
