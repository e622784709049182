// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen's blinking as the back-ends that show it live (the window,
// the web page) keep time for it: blinking characters 270 ms on, 270 ms off,
// the text cursor twice as fast; and the one presenter that tells them when
// to draw the screen again.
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

// When a back-end that shows the screen as the program runs must draw it
// again, and in which phase of the blinking: a new generation of the
// screen, a change of what blinks, or nothing drawn yet. The back-end does
// the drawing; this only follows what it drew last.
class ScreenPresenter {
  public:
    // The blinking to show `screen` with at `seconds` since the back-end
    // started.
    Blink blink_at(const ScreenState& screen, double seconds) { return clock_.at(screen, seconds); }
    // Whether the picture drawn last still shows `screen` with `blink`.
    bool shows(const ScreenState& screen, const Blink& blink) const {
        return drawn_ && screen.generation == drawn_generation_ && blink.same_picture(drawn_blink_);
    }
    // Called by the back-end after each frame it shows.
    void drawn(const ScreenState& screen, const Blink& blink) {
        drawn_ = true;
        drawn_generation_ = screen.generation;
        drawn_blink_ = blink;
    }
    // How long a wait may sleep before the blinking changes what shows:
    // milliseconds, -1 when nothing blinks.
    int ms_to_change(const ScreenState& screen, double seconds) {
        return clock_.ms_to_change(screen, seconds);
    }

  private:
    BlinkClock clock_;
    bool drawn_ = false;
    std::uint64_t drawn_generation_ = 0;
    Blink drawn_blink_;
};

}  // namespace zadiriz
