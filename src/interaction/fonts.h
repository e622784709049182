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
#include "interaction/point.h"
#include "platform/platform.h"

namespace zadiriz {

class Fonts {
  public:
    Fonts(DriveAccess& drives, DrawingCanvas& canvas, FailureHandler& failures)
        : drives_(drives), canvas_(canvas), failures_(failures) {}

    // The text tool's colour and its last character, kept between uses.
    int letter_colour = 0;
    int last_glyph = 0;

    // The font's number as typed (such as "3"); empty before the first.
    const std::string& number() const { return number_; }

    // Takes `number` as the font's and loads that font from the current
    // drive (or the data folder). A failure goes to the failure handler;
    // after the disk rows, which go on, it returns false, the number kept
    // and the glyphs read so far in place.
    bool load(std::string number);
    // Takes a font read elsewhere (a benchmark's or a test's).
    void use(std::string number, const GlyphTable& glyphs, const AdvanceTable& advances);

    // The next glyph starts at `at`; the interpreter keeps its scale and
    // angle from one glyph to the next.
    void place_pen(Point at);
    // Draws a glyph (with its composite part in font "7") in the colour,
    // from the pen. Returns 0, or 5 when a glyph string is refused.
    int draw_glyph(int index, int colour);

    const std::string& glyph(int index) const { return glyphs_[static_cast<std::size_t>(index)]; }
    int advance(int index) const { return advances_[static_cast<std::size_t>(index)]; }

  private:
    DriveAccess& drives_;
    DrawingCanvas& canvas_;
    FailureHandler& failures_;
    std::string number_;
    GlyphTable glyphs_{};
    AdvanceTable advances_{};
    // The interpreter's pen, scale and angle.
    DrawState pen_;
};

}  // namespace zadiriz
