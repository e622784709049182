// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+I, Alt+O and Alt+P: the pattern is combined with the picture, its
// top-left pixel at the cursor. AND and OR cannot be taken back and are
// confirmed; XOR is taken back by stamping again at the same place.
#include "interaction/commands.h"
#include "patterns/patterns.h"

namespace zadiriz {

namespace {

// An image of no pixels (both header words 0, as before any capture)
// changes nothing wherever it is placed.
bool holds_no_pixels(std::span<const std::uint8_t> image) {
    const BlockSize size = block_size(image);
    return size.width_pixels >= 0 && size.height_rows >= 0 &&
           (size.width_pixels == 0 || size.height_rows == 0);
}

// The whole buffer is handed over, so a header that promises more than its
// 8000 bytes hold is refused like a pattern that sticks out of the screen.
FailureOutcome place_pattern(const DrawingTools& s, std::span<const std::uint8_t> image,
                             BlockAction action) {
    return s.failures.check(s.canvas.put_block(s.cursor.x(), s.cursor.y(), image, action),
                            FailureSite::pattern_stamp);
}

// The failure handler has shown its message, the legend and the readout; the
// command ends as an XOR stamp does.
ResumePoint stamp_refused(const DrawingTools& s) {
    s.sounds.click();
    return ResumePoint::wait_key;
}

ResumePoint confirmed_stamp(const PatternTools& s, BlockAction action) {
    const std::span<const std::uint8_t> image(s.patterns.buffer());
    if (holds_no_pixels(image)) return stamp_refused(s);
    FailureOutcome outcome = FailureOutcome::go_on;
    {
        const CursorHidden hidden(s.cursor);
        outcome = commit_failable_change(s.history, s.input, "PATTERN OK  (Y/N) ",
                                         [&] { return place_pattern(s, image, action); });
    }
    if (outcome != FailureOutcome::go_on) return stamp_refused(s);
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace

ResumePoint stamp_pattern_and(const PatternTools& s) {
    return confirmed_stamp(s, BlockAction::logical_and);
}

ResumePoint stamp_pattern_or(const PatternTools& s) {
    return confirmed_stamp(s, BlockAction::inclusive_or);
}

// The cursor is XORed too, so it need not be hidden first.
ResumePoint stamp_pattern_xor(const PatternTools& s) {
    const std::span<const std::uint8_t> image(s.patterns.buffer());
    // A pattern that does not fit ends the same way, after its message.
    if (!holds_no_pixels(image)) (void)place_pattern(s, image, BlockAction::exclusive_or);
    s.sounds.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz
