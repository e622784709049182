// The steps that the rubber-band tools have in common: the colour question,
// the rubber band that follows the cursor, and the yes/no confirmation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace zadiriz {

bool is_escape(const std::string& answer);

// Clears the prompt field, asks `question` at row 25, column 23 and reads a
// digit into tool_colour (Enter alone gives 0). False, with tool_colour
// unchanged, when the answer was Esc.
bool ask_tool_colour(Program& program, std::string_view question);

// After which extended keys the rubber band draws its figure again.
enum class RedrawAfter {
    moves,      // a move or the step-rate command; other keys leave it erased
    every_key,  // any extended key: the figure comes back where it was
};

// Reads keys until Enter or Esc. Each extended key erases the figure
// (draw_figure with colour 0) and goes to tool_key_handler; where the
// figure is redrawn it is drawn in tool_colour and the readout follows.
// Other characters are ignored. Nothing is drawn before the first key.
void run_rubber_band(Program& program, const std::function<void(int colour)>& draw_figure,
                     RedrawAfter redraw);

// Clears the status band and asks `question` (such as "LINE OK  (Y/N) ")
// from column 1. Only N, n and Esc mean no.
bool confirmed(Program& program, std::string_view question);

}  // namespace zadiriz
