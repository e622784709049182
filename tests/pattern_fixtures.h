// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts and files that set up pictures, blocks and patterns for the
// pattern and block tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "patterns/patterns.h"
#include "script_helpers.h"

namespace zadiriz::testing {

// Word i of the pattern buffer, as a pattern file holds it: low byte first.
inline std::uint16_t pattern_word(const Patterns& patterns, std::size_t i) {
    return static_cast<std::uint16_t>(patterns.buffer()[2 * i] | patterns.buffer()[2 * i + 1] << 8);
}

// Marks the block from (x1, y1) to (x2, y2); the cursor ends at (x2, y2).
inline std::string block_keys(int x1, int y1, int x2, int y2) {
    std::string script = go_to(x1, y1) + "<Ctrl+F7>";
    script += x2 >= x1 ? keys("Right", x2 - x1) : keys("Left", x1 - x2);
    script += y2 >= y1 ? keys("Down", y2 - y1) : keys("Up", y1 - y2);
    return script + "<Enter>";
}

// Paints one pixel of a blank picture: a one-pixel block changed from 0.
inline std::string paint_keys(int x, int y, int colour) {
    return block_keys(x, y, x, y) + "<Ctrl+F5>0<Enter>" + std::to_string(colour) + "<Enter>";
}

// Paints rows of '0'..'3' with their top-left pixel at (left, top).
inline std::string paint_picture(int left, int top, const std::vector<std::string>& rows) {
    std::string keys;
    for (std::size_t dy = 0; dy < rows.size(); ++dy)
        for (std::size_t dx = 0; dx < rows[dy].size(); ++dx)
            if (rows[dy][dx] != '0')
                keys += paint_keys(left + static_cast<int>(dx), top + static_cast<int>(dy),
                                   rows[dy][dx] - '0');
    return keys;
}

// A block image of rows of '0'..'3', as the pattern buffer holds it.
inline std::vector<std::uint8_t> block_image(const std::vector<std::string>& rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    const int row_bytes = (2 * width + 7) / 8;
    std::vector<std::uint8_t> image = {
        static_cast<std::uint8_t>(2 * width & 0xFF), static_cast<std::uint8_t>(2 * width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
    for (const std::string& row : rows) {
        std::vector<std::uint8_t> packed(row_bytes, 0);
        for (int x = 0; x < width; ++x)
            packed[x / 4] |= static_cast<std::uint8_t>((row[x] - '0') << (6 - 2 * (x % 4)));
        image.insert(image.end(), packed.begin(), packed.end());
    }
    return image;
}

// A pattern file as the program writes it: the image, then zeros to 8000 bytes.
inline std::vector<std::uint8_t> pattern_file(const std::vector<std::string>& rows) {
    std::vector<std::uint8_t> bytes = block_image(rows);
    bytes.resize(8000, 0);
    return bytes;
}

}  // namespace zadiriz::testing
