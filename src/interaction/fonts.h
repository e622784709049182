// SPDX-License-Identifier: GPL-2.0-or-later
// The program's loaded font: reading it from a drive through the failure
// handler, and drawing its glyphs on the screen with the interpreter state
// that carries over from one glyph to the next; and what the text tool
// remembers from one use to the next.
#pragma once

#include <string>

#include "formats/draw_language.h"
#include "formats/font_format.h"
#include "interaction/failure_handler.h"
#include "platform/platform.h"

namespace zadiriz {

class Fonts {
  public:
    Fonts(Platform& platform, FailureHandler& failures)
        : platform_(platform), failures_(failures) {}

    // The font's number as typed (such as "3"); empty before the first.
    std::string number;
    GlyphTable glyphs{};
    AdvanceTable advances{};
    // The interpreter's pen, scale and angle.
    DrawState pen;

    // The text tool's colour and its last character, kept between uses.
    int letter_colour = 0;
    int last_glyph = 0;

    // Loads the font named by `number` from the current drive (or the data
    // folder). A failure goes to the failure handler; after the disk rows,
    // which go on, it returns false.
    bool load();

    // Draws a glyph (with its composite part in font "7") in the colour,
    // from the pen. Returns 0, or 5 when a glyph string is refused.
    int draw_glyph(int index, int colour);

    const std::string& glyph(int index) const { return glyphs[static_cast<std::size_t>(index)]; }
    int advance(int index) const { return advances[static_cast<std::size_t>(index)]; }

  private:
    Platform& platform_;
    FailureHandler& failures_;
};

}  // namespace zadiriz
