// SPDX-License-Identifier: GPL-2.0-or-later
// F7: the number of pixels an arrow key moves the cursor; and the keys a
// tool hands on while the cursor spans its figure.
#include "interaction/tool_steps.h"

namespace zadiriz {

void step_rate_command(const DrawingTools& s) {
    const auto ask = [&s] {
        s.band.beep_and_clear_prompt_field();
        s.band.print(26, "STEP RATE ");
    };
    const std::optional<int> step =
        ask_until_taken(s, ask, 2, [](const std::string& answer) -> std::optional<int> {
            const double value = numeric_value(answer);
            // A negative step would run the arrow moves against their edge
            // tests and out of the drawing area, so it is refused like 0.
            if (value == 0 || value < 0) return std::nullopt;
            return round_to_whole(value);
        });
    if (step) s.cursor.set_step(*step);
    s.band.show_cursor_readout();
    s.sounds.click();
}

bool follow_cursor_key(const DrawingTools& s, const CursorInput& input) {
    if (Cursor::is_move(input)) {
        s.cursor.move(input);
        return true;
    }
    if (std::get<Key>(input) == Key::extended_code(key_codes::f7)) {
        step_rate_command(s);
        return true;
    }
    return false;
}

}  // namespace zadiriz
