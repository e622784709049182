// SPDX-License-Identifier: GPL-2.0-or-later
// For the drawing tools' tests: the picture a tool run must leave, built
// from a run of the same keys without the tool, and the extent of what a
// tool drew.
#pragma once

#include <algorithm>
#include <functional>
#include <ostream>

#include "harness.h"

namespace zadiriz::testing {

// The screen of `baseline` with `draw` done on it under a hidden cursor.
inline VideoMemory with_figure(Session& baseline, const std::function<void(Platform&)>& draw) {
    baseline.program.cursor.toggle();
    draw(baseline.platform);
    baseline.program.cursor.toggle();
    return baseline.platform.video();
}

struct Extent {
    int left = 999, top = 999, right = -1, bottom = -1;
    friend bool operator==(const Extent&, const Extent&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Extent& e) {
        return out << "x " << e.left << ".." << e.right << ", y " << e.top << ".." << e.bottom;
    }
};

// The smallest rectangle holding every pixel of the drawing area that is not 0.
inline Extent drawn_extent(const Session& session) {
    Extent e;
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (session.pixel(x, y) != 0) {
                e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Row 25 with a tool's title at column 1 and the cursor readout at 26.
inline std::string title_and_readout(const std::string& title, const std::string& readout) {
    return title + std::string(25 - title.size(), ' ') + readout;
}

}  // namespace zadiriz::testing
