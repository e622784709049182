// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/blinking.h"

#include <algorithm>
#include <cmath>

namespace zadiriz {

namespace {

// Turns elapsed seconds into the on or off phase of blinking text and cursor, and into the wait
// until the next phase change.
constexpr int text_blink_ms = 270;
constexpr int cursor_blink_ms = 135;

}  // namespace

Blink BlinkClock::at(const ScreenState& screen, double seconds) {
    Blink blink;
    if (screen.mode != ScreenMode::text) return blink;
    if (!scanned_ || scan_generation_ != screen.generation) {
        blinking_cells_ =
            std::any_of(screen.text.begin(), screen.text.end(),
                        [](const TextCell& cell) { return (cell.attribute & 0x80) != 0; });
        scan_generation_ = screen.generation;
        scanned_ = true;
    }
    const auto ms = static_cast<std::int64_t>(seconds * 1000.0);
    blink.text_blinks = blinking_cells_;
    blink.cursor_blinks = screen.text_cursor_visible;
    blink.phase.text_visible = (ms / text_blink_ms) % 2 == 0;
    blink.phase.cursor_visible = (ms / cursor_blink_ms) % 2 == 0;
    return blink;
}

int BlinkClock::ms_to_change(const ScreenState& screen, double seconds) {
    const Blink blink = at(screen, seconds);
    // The cursor's period wins when both blink: 270 is twice 135, so a text change falls on a
    // cursor change too.
    const int period = blink.cursor_blinks ? cursor_blink_ms
                       : blink.text_blinks ? text_blink_ms
                                           : 0;
    if (period == 0) return -1;
    const double ms = seconds * 1000.0;
    const double next = (std::floor(ms / period) + 1) * period;
    // At 0.2 s with the cursor on, ms is 200, next is 270 and the wait is 70. Rounding up avoids
    // waking before the change.
    return std::max(1, static_cast<int>(std::ceil(next - ms)));
}

}  // namespace zadiriz
