// The picture file: a seven-byte header, the 16384 bytes of display memory
// and an end-of-file byte, 16392 bytes in all.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {

inline constexpr int picture_file_size = 16392;
inline constexpr std::uint8_t picture_marker = 0xFD;

// The file image of display memory: FD, segment B800, offset 0, length
// 16384 (all little-endian words), the memory unchanged, then 1A.
std::vector<std::uint8_t> picture_file_bytes(const VideoMemory& video);

}  // namespace zadiriz
