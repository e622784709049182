// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/unshown_bytes.h"

#include <algorithm>

namespace zadiriz {

// Gathers the tail of each half of display memory, from its byte 8000 on, into one run and puts
// such a run back in the same order, so a round trip restores both tails.
std::vector<std::uint8_t> unshown_bytes_of(const VideoMemory& video) {
    std::vector<std::uint8_t> bytes;
    for (const int half : {0, odd_rows_offset}) {
        const auto start = video.begin() + half + 8000;
        bytes.insert(bytes.end(), start, start + unshown_bytes);
    }
    return bytes;
}

void put_unshown_bytes(VideoMemory& video, std::span<const std::uint8_t> bytes) {
    std::copy_n(bytes.begin(), unshown_bytes, video.begin() + 8000);
    std::copy_n(bytes.begin() + unshown_bytes, unshown_bytes,
                video.begin() + odd_rows_offset + 8000);
}

}  // namespace zadiriz
