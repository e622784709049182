// SPDX-License-Identifier: GPL-2.0-or-later
// A pixel position on the graphics screen: x across (0..319), y down.
#pragma once

namespace zadiriz {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace zadiriz
