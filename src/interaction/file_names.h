// SPDX-License-Identifier: GPL-2.0-or-later
// The file-name check that every command asking for a file name uses.
#pragma once

#include <string>

namespace zadiriz {

class TypedInput;

struct FileNameAnswer {
    enum class Outcome { accepted, rejected, escaped };
    Outcome outcome = Outcome::rejected;
    // When accepted: at most 10 characters, no extension, possibly a drive
    // prefix such as "A:", possibly empty.
    std::string base_name;
};

// Reads a name typed at the current text position (the caller has printed
// its prompt) with a 10-character field. More than 8 characters need a
// drive prefix; a "." anywhere is refused, since the program always
// supplies the extension itself.
FileNameAnswer parse_file_name(TypedInput& input);

}  // namespace zadiriz
