// SPDX-License-Identifier: GPL-2.0-or-later
// The program's loaded font: reading it from a drive through the failure
// handler, and drawing its glyphs on the screen with the interpreter state
// that carries over from one glyph to the next.
#pragma once

#include "formats/draw_language.h"
#include "formats/font_format.h"

namespace zadiriz {

class Program;

// Loads the font named by state.font_number from the current drive (or the
// data folder). A failure goes to the failure handler; after the disk rows,
// which go on with disk_failed set, it returns false.
bool load_font(Program& program);

// Draws a glyph (with its composite part in font "7") in the colour, from
// the interpreter's pen. Returns 0, or 5 when a glyph string is refused.
int draw_glyph(Program& program, int index, int colour);

}  // namespace zadiriz
