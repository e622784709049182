// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+T: writing with the vector fonts. Each printable key draws its glyph
// at the cursor and moves the cursor on by the glyph's advance; Backspace
// redraws the last character one advance back in an eraser colour.
#include <string>

#include "help/help_viewer.h"
#include "interaction/commands.h"
#include "interaction/fonts.h"
#include "interaction/tool_steps.h"
#include "text/plain_letters.h"

namespace zadiriz {

namespace {

constexpr int right_edge = screen_width - 1;

// Where the tool goes next.
enum class TextStep {
    font_question,  // the font prompt, after a new snapshot
    letter_colour,  // "LETTER COLOR? ", then the text status
    text_status,    // a cleared band with the text status
    readout,        // the cursor readout, then the key wait
    key_wait,
    confirmation,
};

void show_text_status(const TextTools& s) {
    s.band.print(1, "INSERT TEXT [" + s.fonts.number() + "] [" +
                        std::to_string(s.fonts.letter_colour).substr(0, 1) + "]");
}

// Glyphs start where the cursor stands.
void place_pen(const TextTools& s) { s.fonts.place_pen(s.cursor.position()); }

// A glyph string the interpreter refuses is the font's fault; the failure
// handler says so and the text goes on, with what was drawn of the glyph
// kept.
void report_refused_glyph(const DrawingTools& s, int failure) {
    (void)s.failures.report(failure, FailureSite::glyph_draw);
}

// Each font question starts the change anew: a refusal takes back only
// what was written since.
TextStep select_font(const TextTools& s) {
    mark_without_cursor(s);
    s.band.beep_and_clear();
    s.band.print(1, "ENTER FONT <1 - 8> ");
    const std::string answer = s.input.read_status_line(1);
    if (is_escape(answer)) return TextStep::confirmation;
    if (answer.empty() && !s.fonts.number().empty()) {
        s.sounds.click();
        return TextStep::text_status;
    }
    // After a disk failure the handler has shown its message; ask again.
    if (!s.fonts.load(answer)) return TextStep::font_question;
    return TextStep::letter_colour;
}

void ask_letter_colour(const TextTools& s) {
    s.band.beep_and_reset();
    s.band.print(23, "LETTER COLOR? ");
    const std::string answer = s.input.read_colour_digit();
    if (!is_escape(answer)) s.fonts.letter_colour = colour_of(answer);
}

// Fonts "2" and "3" write downwards and upwards, every other to the right;
// the cursor wraps to the opposite edge of the drawing area, also when a
// negative advance runs the writing the other way.
void advance_cursor(const TextTools& s, int advance) {
    Point at = s.cursor.position();
    if (s.fonts.number() == "2" || s.fonts.number() == "3") {
        at.y += s.fonts.number() == "2" ? advance : -advance;
        if (at.y > drawing_area_bottom)
            at.y = 0;
        else if (at.y < 0)
            at.y = drawing_area_bottom;
    } else {
        at.x += advance;
        if (at.x > right_edge)
            at.x = 0;
        else if (at.x < 0)
            at.x = right_edge;
    }
    s.cursor.place(at);
}

void type_character(const TextTools& s, int character) {
    const int index = glyph_index(character);
    // Codes beyond the table are refused like characters without a glyph.
    if (index < 0) {
        s.sounds.click();
        return;
    }
    s.fonts.last_glyph = index;
    enum class Glyph { none, refused, drawn } glyph = Glyph::drawn;
    int failure = 0;
    {
        const CursorHidden hidden(s.cursor);
        place_pen(s);
        if (s.fonts.glyph(index).empty()) {
            glyph = Glyph::none;
        } else if ((failure = s.fonts.draw_glyph(index, s.fonts.letter_colour)) != 0) {
            glyph = Glyph::refused;
        } else {
            advance_cursor(s, s.fonts.advance(index));
            s.band.show_cursor_readout();
        }
    }
    if (glyph == Glyph::none) s.sounds.click();
    if (glyph == Glyph::refused) {
        report_refused_glyph(s, failure);
        s.band.beep_and_clear();
        show_text_status(s);
        s.band.show_cursor_readout();
    }
}

// Steps back by the last character's advance, refusing to pass an edge of
// the drawing area. False when refused: the cursor then stands at that edge.
bool step_back(const TextTools& s, int advance) {
    Point at = s.cursor.position();
    const auto refuse = [&](int& coordinate, int edge) {
        s.sounds.click();
        coordinate = edge;
        s.cursor.place(at);
        return false;
    };
    if (s.fonts.number() == "2") {
        at.y -= advance;
    } else if (s.fonts.number() == "3") {
        at.y += advance;
    } else {
        at.x -= advance;
        if (at.x < 0) return refuse(at.x, 0);
        if (at.x > right_edge) return refuse(at.x, right_edge);
    }
    if (at.y < 0) return refuse(at.y, 0);
    if (at.y > drawing_area_bottom) return refuse(at.y, drawing_area_bottom);
    s.cursor.place(at);
    return true;
}

// Only the last character is known, so each Backspace redraws that one
// character one more advance back.
void eraser(const TextTools& s) {
    const int remembered = s.fonts.letter_colour;
    s.band.beep_and_reset();
    s.band.print(23, "ERASER COLOR? ");
    const std::string answer = s.input.read_colour_digit();
    if (!is_escape(answer)) {
        s.fonts.letter_colour = colour_of(answer);
        const CursorHidden hidden(s.cursor);
        if (step_back(s, s.fonts.advance(s.fonts.last_glyph))) {
            place_pen(s);
            if (const int failure = s.fonts.draw_glyph(s.fonts.last_glyph, s.fonts.letter_colour))
                report_refused_glyph(s, failure);
        }
        s.fonts.letter_colour = remembered;
    }
    s.band.beep_and_clear();
    s.band.show_cursor_readout();
    show_text_status(s);
}

TextStep on_key(const TextTools& s, const Key& key) {
    if (key.extended()) {
        if (Cursor::is_move(key.code)) {
            const CursorHidden hidden(s.cursor);
            s.cursor.move(key.code);
            return TextStep::readout;
        }
        switch (key.code) {
            case key_codes::f7: step_rate_command(s); return TextStep::key_wait;
            case alt_letter_code('F'): return TextStep::font_question;
            case alt_letter_code('L'): return TextStep::letter_colour;
            case alt_letter_code('H'): show_help_over_undo(s, 7); return TextStep::key_wait;
            default: return TextStep::key_wait;
        }
    }
    switch (key.character) {
        case chars::escape: return TextStep::confirmation;
        case chars::backspace: eraser(s); return TextStep::key_wait;
        default: break;
    }
    if (key.character < ' ')
        s.sounds.click();  // Enter and Tab too: there is no new line
    else
        for (const char letter : plain_letters(key.character, s.fonts.number() == "7"))
            type_character(s, static_cast<unsigned char>(letter));
    return TextStep::key_wait;
}

// Runs from `step` to the confirmation. A font that could not be read
// asks for the font again.
void text_loop(const TextTools& s, TextStep step) {
    for (;;) {
        switch (step) {
            case TextStep::font_question: step = select_font(s); break;
            case TextStep::letter_colour:
                ask_letter_colour(s);
                step = TextStep::text_status;
                break;
            case TextStep::text_status:
                s.band.beep_and_clear();
                show_text_status(s);
                step = TextStep::readout;
                break;
            case TextStep::readout:
                s.band.show_cursor_readout();
                step = TextStep::key_wait;
                break;
            case TextStep::key_wait: step = on_key(s, s.keys.wait_key()); break;
            case TextStep::confirmation: return;
        }
    }
}

}  // namespace

ResumePoint text_tool(const TextTools& s) {
    // "N" or Esc takes back everything since the latest snapshot.
    (void)commit_drawing(s, "TEXT OK  (Y/N) ", [&] { text_loop(s, TextStep::font_question); });
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
