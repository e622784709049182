// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files through libpng: made in memory, so that they reach the disk
// whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/frame.h"

namespace zadiriz {

// A chunk of the writer's own, for what the standard chunks have no place
// for. Its name's case marks it ancillary, private and, when its fourth
// letter is upper case, unsafe to copy into an edited image.
struct PngChunk {
    std::string name;  // four letters
    std::vector<std::uint8_t> data;
};

struct PngPicture {
    int width = 0;
    int height = 0;
    // 0xRRGGBB for each index of an 8-bit indexed picture; empty for an
    // 8-bit RGB one.
    std::vector<std::uint32_t> palette;
    // One index, or R, G and B, a pixel; rows top to bottom.
    std::vector<std::uint8_t> pixels;
    // The shape of one pixel, width to height, kept in the pHYs chunk
    // (pixels per unit across and down, so a 5:6 pixel is stored as 6
    // across, 5 down).
    int pixel_width = 1;
    int pixel_height = 1;
    // Written after the palette, before the image data.
    std::vector<PngChunk> private_chunks;
};

// The PNG file's bytes; empty when libpng fails (out of memory).
std::vector<std::uint8_t> encode_png(const PngPicture& picture);

// Writes the frame as an 8-bit indexed PNG with its palette and pixel shape,
// as write_output_file writes an output: a file beside the named one and
// then over it, a stream in place. On failure returns false with the
// reason in `error`, and a named file is as it was.
bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error);

}  // namespace zadiriz
