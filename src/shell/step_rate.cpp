// F7: the number of pixels an arrow key moves the cursor.
#include "shell/program.h"

namespace zadiriz {

void Program::step_rate_command() {
    for (;;) {
        clear_prompt_field();
        print_at(25, 26, "STEP RATE ");
        const std::string answer = read_status_line(2);
        if (is_escape(answer)) break;
        const double value = numeric_value(answer);
        // A negative step would run the arrow moves against their edge
        // tests and out of the drawing area, so it is refused like 0.
        if (value == 0 || value < 0) continue;
        state.step_size = round_to_whole(value);
        break;
    }
    show_cursor_readout();
    click();
}

}  // namespace zadiriz
