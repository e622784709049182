// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files made in memory, so that they reach the disk whole or not at all.
#pragma once

#include <cstdint>
#include <vector>

namespace zadiriz {

struct PngPicture {
    int width = 0;
    int height = 0;
    // 0xRRGGBB for each index of an 8-bit indexed picture; empty for an
    // 8-bit RGB one.
    std::vector<std::uint32_t> palette;
    // One index, or R, G and B, a pixel; rows top to bottom.
    std::vector<std::uint8_t> pixels;
    // The shape of one pixel, width to height, kept in the pHYs chunk.
    int pixel_width = 1;
    int pixel_height = 1;
};

// The PNG file's bytes; empty when libpng fails (out of memory).
std::vector<std::uint8_t> encode_png(const PngPicture& picture);

}  // namespace zadiriz
