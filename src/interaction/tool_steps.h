// SPDX-License-Identifier: GPL-2.0-or-later
// The steps and answers that the drawing tools have in common: reading the
// answers of read_colour_digit, the colour question and the rubber band
// that follows the cursor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interaction/services.h"

namespace zadiriz {

// The colour of an accepted colour digit; Enter alone is colour 0.
int colour_of(const std::string& digit);

// Clears the prompt field, asks `question` at row 25, column 23, beside the
// palette legend, and reads a colour digit. Nothing when the answer was Esc.
std::optional<int> ask_colour(const Services& s, std::string_view question);

// After which extended keys the rubber band draws its figure again.
enum class RedrawAfter {
    moves,      // a move or the step-rate command; other keys leave it erased
    every_key,  // any extended key: the figure comes back where it was
};

// Reads keys until Enter or Esc. Each extended key erases the figure
// (draw_figure with colour 0) and goes to follow_cursor_key; where the
// figure is redrawn it is drawn in `colour` and the readout follows.
// Other characters are ignored. Nothing is drawn before the first key.
void run_rubber_band(const Services& s, const std::function<void(int colour)>& draw_figure,
                     int colour, RedrawAfter redraw);

// The common end of the tools that bring the cursor back to where they
// started: the legend back on a cleared band, the cursor shown at the
// anchor; the command loop then shows the readout.
ResumePoint finish_at_anchor(const Services& s, Point anchor);

}  // namespace zadiriz
