// Alt+I, Alt+O and Alt+P: the pattern is combined with the picture, its
// top-left pixel at the cursor. AND and OR cannot be taken back and are
// confirmed; XOR is taken back by stamping again at the same place.
#include "patterns/patterns.h"
#include "shell/commands.h"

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
void place_pattern(Program& program, std::span<const std::uint8_t> image, BlockAction action) {
    program.check(
        program.platform.put_block(program.state.cursor_x, program.state.cursor_y, image, action),
        FailureSite::pattern_stamp);
}

// The failure handler has shown its message, the legend and the readout; the
// command ends as an XOR stamp does.
ResumePoint stamp_refused(Program& program) {
    program.click();
    return ResumePoint::wait_key;
}

ResumePoint confirmed_stamp(Program& program, BlockAction action) {
    const std::vector<std::uint8_t> image = pattern_bytes(program.state);
    if (holds_no_pixels(image)) return stamp_refused(program);
    program.toggle_cursor();
    program.take_snapshot();
    try {
        place_pattern(program, image, action);
    } catch (const CommandUnwind& unwind) {
        if (unwind.to != FailureResume::pattern_stamp_end) throw;
        program.toggle_cursor();
        return stamp_refused(program);
    }
    if (!confirmed(program, "PATTERN OK  (Y/N) ")) program.restore_snapshot();
    program.toggle_cursor();
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace

ResumePoint stamp_pattern_and(Program& program) {
    return confirmed_stamp(program, BlockAction::logical_and);
}

ResumePoint stamp_pattern_or(Program& program) {
    return confirmed_stamp(program, BlockAction::inclusive_or);
}

// The cursor is XORed too, so it need not be hidden first.
ResumePoint stamp_pattern_xor(Program& program) {
    const std::vector<std::uint8_t> image = pattern_bytes(program.state);
    if (!holds_no_pixels(image)) {
        try {
            place_pattern(program, image, BlockAction::exclusive_or);
        } catch (const CommandUnwind& unwind) {
            if (unwind.to != FailureResume::pattern_stamp_end) throw;
        }
    }
    program.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz
