// SPDX-License-Identifier: GPL-2.0-or-later
// The one rule by which the program reads a decimal number from text, for
// typed answers and for the numbers in font and help files alike.
#pragma once

#include <string_view>

namespace zadiriz {

// An optional sign, digits with at most one point, then an optional
// exponent (E or D in either case, an optional sign, digits); the first
// character that does not fit ends the number, and text that does not begin
// with one is 0. The value is the nearest double whatever the locale; one
// too large for a double is infinity of its sign, one too small 0.
double decimal_number(std::string_view text);

}  // namespace zadiriz
