// SPDX-License-Identifier: GPL-2.0-or-later
// Text the host's keyboard types, in UTF-8, as the code page 437 characters
// the program takes: the window's text events and the web page's key values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zadiriz {

// The first code point of UTF-8 text and, in `length`, how many bytes it
// takes; 0 when the text is empty or does not start with a whole, well-formed
// character.
char32_t first_code_point(std::string_view utf8, std::size_t& length);

// The code page 437 character of a printable code point; none for control
// characters (whose pictures, a smiling face for 1, must not type them) and
// for what the code page lacks.
std::optional<std::uint8_t> printable_cp437(char32_t code_point);

// The code page 437 characters of UTF-8 text; what printable_cp437 has no
// character for is left out.
std::vector<std::uint8_t> text_to_cp437(std::string_view utf8);

}  // namespace zadiriz
