// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+S: the rectangle between the anchor and the cursor becomes the pattern.
// Nothing marks the rectangle; the user sees only the cursor.
#include "interaction/commands.h"
#include "interaction/tool_steps.h"
#include "patterns/patterns.h"

namespace zadiriz {

namespace {

void show_selection_status(const DrawingTools& s) {
    s.band.print(1, "DEFINE PATTERN");
    s.band.show_cursor_readout();
}

enum class Capture { too_large, set, failed };

// The selection goes on after too_large; failed ends the command at once.
Capture capture(const PatternTools& s, Point anchor) {
    const Point cursor = s.cursor.position();
    if (pattern_size_estimate(anchor, cursor) > pattern_estimate_limit) {
        (void)s.speaker.tone(870, 10);
        s.band.print(1, "PATTERN TOO LARGE!");
        s.text_screen.message_pause();
        s.band.beep_and_clear();
        show_selection_status(s);
        return Capture::too_large;
    }
    CursorHidden hidden(s.cursor);
    std::vector<std::uint8_t> image;
    if (s.failures.check(
            s.canvas.get_block(anchor.x, anchor.y, cursor.x, cursor.y, pattern_buffer_bytes, image),
            FailureSite::pattern_capture) != FailureOutcome::go_on) {
        hidden.leave_hidden();
        return Capture::failed;
    }
    // Only the new image's bytes change: what lies after it in the buffer
    // is kept, and is saved with the buffer.
    s.patterns.store(image);
    s.sounds.beep();
    s.band.print(1, "PATTERN HAS BEEN SET!");
    s.text_screen.message_pause();
    return Capture::set;
}

}  // namespace

ResumePoint pattern_tool(const PatternTools& s) {
    const Point anchor = s.cursor.position();
    s.band.beep_and_clear();
    show_selection_status(s);
    // Every key leads back to the same redraw.
    Capture captured = Capture::too_large;
    FollowSteps steps = cursor_only_steps(s);
    steps.enter_taken = [&] {
        captured = capture(s, anchor);
        return captured != Capture::too_large;
    };
    (void)follow_cursor_until_enter(s, steps);
    if (captured == Capture::failed) {
        s.sounds.click();
        return ResumePoint::wait_key;
    }
    s.cursor.toggle();
    return finish_at_anchor(s, anchor);
}

}  // namespace zadiriz
