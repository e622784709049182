// SPDX-License-Identifier: GPL-2.0-or-later
// The letters with a mark of code page 437 that the fonts have no entry
// for (the tables end at code 132) are drawn with their plain letter, so
// that a keyboard's ö, é or Ñ writes something readable.
#pragma once

#include <string>

namespace zadiriz {

// The characters a typed code is drawn as: its plain letter for a letter
// with a mark above code 132 (two for the ligatures: "ss" for the sharp s,
// "ae" and "AE"), else the code itself, which may have no glyph and then
// only clicks. In a font of composite letters (font "7") codes 128 to 132
// hold the shared parts of its capitals, not letters: they are drawn with
// their plain letter too.
std::string plain_letters(unsigned char character, bool composite_font);

}  // namespace zadiriz
