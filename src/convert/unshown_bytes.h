// SPDX-License-Identifier: GPL-2.0-or-later
// What a picture holds beyond its screen: the unshown bytes after each
// half of display memory (the colour tag among them, or whatever a file of
// the era kept there), carried in a private chunk of an unscaled PNG so
// that the picture comes back from it byte for byte, on the desktop and
// from an image dropped on the web page alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {

inline constexpr const char* unshown_bytes_chunk = "zdUB";
// Of each half; the chunk holds both halves, the even rows' first.
inline constexpr int unshown_bytes = odd_rows_offset - 8000;

std::vector<std::uint8_t> unshown_bytes_of(const VideoMemory& video);

// `bytes` holds 2 * unshown_bytes, as unshown_bytes_of gives them.
void put_unshown_bytes(VideoMemory& video, std::span<const std::uint8_t> bytes);

}  // namespace zadiriz
