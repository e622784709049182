// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <array>
#include <cstdint>
namespace zadiriz {
// One row a byte, top row first, leftmost pixel in the high bit.
using Glyph8x8 = std::array<std::uint8_t, 8>;
const std::array<Glyph8x8, 256>& cp437_font();
// The Unicode code point of a code page 437 character (0 and 255 give a blank U+0020 / U+00A0 as
// usual; 1..31 and 127 their graphic symbols).
char32_t cp437_to_unicode(std::uint8_t code);
}  // namespace zadiriz
