// SPDX-License-Identifier: GPL-2.0-or-later
// The pieces of key scripts and of the status band that the tests share.
#pragma once

#include <cstdio>
#include <string>

namespace zadiriz::testing {

// The key `name` `count` times (nothing for a count of 0 or less).
inline std::string keys(const char* name, int count) {
    if (count <= 0) return "";
    // Appended piece by piece: g++ 12 at -O3 sees a false overlap
    // (-Wrestrict) in a literal joined to a temporary string.
    std::string text = "<";
    text += name;
    text += '*';
    text += std::to_string(count);
    text += '>';
    return text;
}

// Puts the cursor at (x, y) from anywhere, with step size 1.
inline std::string go_to(int x, int y) {
    return "<Ctrl+Home>" + keys("Right", x) + keys("Down", y);
}

// The first palette's legend, as columns 1 to 25 of the band show it.
inline const std::string green_legend = "1.GREEN 2.RED 3.BROWN    ";

// The cursor readout of columns 26 to 38.
inline std::string readout(int x, int y, int step = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "X%3d Y%3d |%2d", x, y, step);
    return text;
}

}  // namespace zadiriz::testing
