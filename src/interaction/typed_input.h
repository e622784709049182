// SPDX-License-Identifier: GPL-2.0-or-later
// Typed answers: the line editor that reads every answer at the text
// position, the colour digit, the yes/no question, and the one rule by which
// an answer (or a number in a help or font file) is read as a number.
#pragma once

#include <string>
#include <string_view>

#include "interaction/status_band.h"
#include "platform/platform.h"

namespace zadiriz {

class TypedInput {
  public:
    TypedInput(TextScreen& screen, KeyInput& keys, StatusBand& band)
        : screen_(screen), keys_(keys), band_(band) {}

    // Reads up to `max_length` characters in a field of that width; letters
    // come back in capitals. The Esc character alone when the answer was
    // escaped.
    std::string read_status_line(int max_length);
    // One of 0 to 3, Enter alone (empty) or Esc; other keys are refused.
    std::string read_colour_digit();
    // Clears the status band (with its beep) and asks `question` (such as
    // "LINE OK  (Y/N) ") from column 1. Only N, n and Esc mean no; anything
    // else, Enter alone included, keeps the result.
    bool confirmed(std::string_view question);

  private:
    TextScreen& screen_;
    KeyInput& keys_;
    StatusBand& band_;
};

// The answer of a question left with Esc: the Esc character alone.
inline bool is_escape(std::string_view answer) {
    return answer.size() == 1 && answer[0] == static_cast<char>(chars::escape);
}

// Numeric value of a typed answer: blanks skipped, an optional sign, digits
// with at most one point and an optional exponent (E or D), or &H / &O
// whole numbers; 0 when the answer does not begin with a number.
double numeric_value(std::string_view answer);
// Rounds halves away from zero (0.5 gives 1, -0.5 gives -1, 0.4 gives 0).
int round_to_whole(double value);

}  // namespace zadiriz
