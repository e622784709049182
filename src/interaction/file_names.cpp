// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/file_names.h"

#include "interaction/typed_input.h"

namespace zadiriz {

// Reads one typed name and sorts it into rejected, escaped or accepted.
FileNameAnswer parse_file_name(TypedInput& input) {
    const std::string text = input.read_status_line(10);
    using Outcome = FileNameAnswer::Outcome;
    // The length test guards text[1]: "A:DRAWINGS" passes with 10 characters, "DRAWINGS1" is
    // rejected with 9.
    if (text.size() > 8 && text[1] != ':') return {Outcome::rejected, {}};
    if (text.find('.') != std::string::npos) return {Outcome::rejected, {}};
    if (is_escape(text)) return {Outcome::escaped, {}};
    return {Outcome::accepted, text};
}

}  // namespace zadiriz
