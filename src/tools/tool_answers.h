// How the tools read the answers of read_status_line and read_colour_digit.
#pragma once

#include <string>

#include "shell/program.h"

namespace zadiriz::answers {

inline bool is_escape(const std::string& answer) {
    return answer.size() == 1 && answer[0] == static_cast<char>(chars::escape);
}

// A confirmation is refused only by Esc or N; anything else, Enter alone
// included, keeps the result.
inline bool refuses(const std::string& answer) { return is_escape(answer) || answer == "N"; }

// The colour of an accepted colour digit; Enter alone is colour 0.
inline int colour_of(const std::string& digit) { return round_to_whole(numeric_value(digit)); }

}  // namespace zadiriz::answers
