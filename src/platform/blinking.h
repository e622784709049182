// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen's blinking as the back-ends that show it live (the window,
// the web page) keep time for it: blinking characters 270 ms on, 270 ms off,
// the text cursor twice as fast.
#pragma once

#include <cstdint>

#include "platform/frame.h"
#include "platform/screen_state.h"

namespace zadiriz {

// What of the blinking a frame shows, and whether anything on the screen
// blinks at all.
struct Blink {
    BlinkPhase phase;
    bool text_blinks = false;
    bool cursor_blinks = false;
    // Only the parts that are on count, so that a phase change of
    // something not shown draws nothing.
    bool same_picture(const Blink& other) const {
        return text_blinks == other.text_blinks && cursor_blinks == other.cursor_blinks &&
               (!text_blinks || phase.text_visible == other.phase.text_visible) &&
               (!cursor_blinks || phase.cursor_visible == other.phase.cursor_visible);
    }
};

// Times are seconds since the back-end started. Whether any cell blinks is
// kept for the generation it was found in, so that waiting does not scan
// the screen at every wake.
class BlinkClock {
  public:
    Blink at(const ScreenState& screen, double seconds);
    // Milliseconds to the next blink change, -1 when nothing blinks.
    int ms_to_change(const ScreenState& screen, double seconds);

  private:
    std::uint64_t scan_generation_ = 0;
    bool scanned_ = false;
    bool blinking_cells_ = false;
};

}  // namespace zadiriz
