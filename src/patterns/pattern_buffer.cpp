// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstdlib>

#include "patterns/patterns.h"

namespace zadiriz {

int pattern_size_estimate(Point anchor, Point cursor) {
    const int w = std::abs(cursor.x - anchor.x);
    const int h = std::abs(cursor.y - anchor.y);
    // Dividing before multiplying by h rounds each row up to whole bytes: w 319, h 49 gives 80 *
    // 49 + 4 = 3924.
    return (2 * w + 7) / 8 * h + 4;
}

}  // namespace zadiriz
