// SPDX-License-Identifier: GPL-2.0-or-later
// The picture file: a seven-byte header, the 16384 bytes of display memory
// and an end-of-file byte, 16392 bytes in all. Pure over bytes and video
// memory; the commands that save and load pictures hold only the dialogue.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {

inline constexpr int picture_file_size = 16392;
inline constexpr int picture_header_size = 7;
inline constexpr std::uint8_t picture_marker = 0xFD;

// The file image of display memory: FD, segment B800, offset 0, length
// 16384 (all little-endian words), the memory unchanged, then 1A.
std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video);

// Whether the file starts with the header picture_file_bytes writes, all
// seven bytes of it.
bool has_picture_header(std::span<const std::uint8_t> file);

// What a picture file puts into display memory: `image` goes to its first
// bytes, the rest of display memory is left as it is. The segment and offset
// words are ignored; the length word says how many image bytes follow, of
// which at most the 16384 of display memory are taken (a length of 0 takes
// nothing). Whatever follows the image is never read.
struct PictureImage {
    // 0; 54 (bad file mode) for a file without the marker, `image` then
    // empty; 62 (input past end) for a file that ends early, `image` then
    // the bytes it does hold.
    int failure = 0;
    std::span<const std::uint8_t> image;  // within the bytes given
};
PictureImage decode_picture(std::span<const std::uint8_t> file);

// decode_picture applied to `video`; returns its failure.
int decode_picture(std::span<const std::uint8_t> file, VideoMemory& video);

}  // namespace zadiriz
