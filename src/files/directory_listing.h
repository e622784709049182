// SPDX-License-Identifier: GPL-2.0-or-later
// The directory command's own helpers, apart so they can be checked alone.
#pragma once

#include <string>

namespace zadiriz {

// A number as a single-precision PRINT shows it: a blank for the sign (or
// "-"), at most seven significant digits, plain digits below 10,000,000 and
// the exponent form (1.234568E+07) from there on, one trailing blank.
std::string single_precision_print(double value);

// The 12-character listing entry of an 8.3 name: the name padded to eight,
// "." (a blank without extension), the extension padded to three.
std::string directory_entry(const std::string& name);

}  // namespace zadiriz
