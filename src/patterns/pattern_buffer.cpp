// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstdlib>

#include "patterns/patterns.h"

namespace zadiriz {

int pattern_size_estimate(Point anchor, Point cursor) {
    const int w = std::abs(cursor.x - anchor.x);
    const int h = std::abs(cursor.y - anchor.y);
    // The division drops its remainder before the multiplication: w = 9, h = 5 gives 25 / 8 = 3,
    // then 3 * 5 + 4 = 19.
    return (2 * w + 7) / 8 * h + 4;
}

void store_pattern_bytes(Patterns& patterns, std::span<const std::uint8_t> bytes) {
    // The smaller size bounds the copy, so extra bytes are dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), pattern_buffer_bytes),
                patterns.buffer.begin());
}

}  // namespace zadiriz
