// Alt+T: writing with the vector fonts. Each printable key draws its glyph
// at the cursor and moves the cursor on by the glyph's advance; Backspace
// redraws the last character one advance back in an eraser colour.
#include <string>

#include "help/help_viewer.h"
#include "shell/commands.h"
#include "text/fonts.h"
#include "text/plain_letters.h"
#include "tools/tool_steps.h"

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

void show_text_status(Program& program) {
    const ProgramState& state = program.state;
    program.print_at(25, 1,
                     "INSERT TEXT [" + state.font_number + "] [" +
                         std::to_string(state.letter_colour).substr(0, 1) + "]");
}

// Glyphs start where the cursor stands.
void place_pen(Program& program) {
    ProgramState& state = program.state;
    state.draw_state.pen_x = static_cast<std::int16_t>(state.cursor_x);
    state.draw_state.pen_y = static_cast<std::int16_t>(state.cursor_y);
}

// A glyph string the interpreter refuses is the font's fault; the text goes
// on, with what was drawn of the glyph kept.
void report_refused_glyph(Program& program) {
    program.clear_status_band();
    program.print_at(25, 1, "ERROR IN FONT FILE !");
    program.platform.message_pause();
}

const std::string& glyph_of(const ProgramState& state, int index) {
    return state.glyph_table[static_cast<std::size_t>(index)];
}

int advance_of(const ProgramState& state, int index) {
    return state.advance_table[static_cast<std::size_t>(index)];
}

TextStep select_font(Program& program) {
    ProgramState& state = program.state;
    program.toggle_cursor();
    program.take_snapshot();
    program.toggle_cursor();
    program.clear_status_band();
    program.print_at(25, 1, "ENTER FONT <1 - 8> ");
    const std::string answer = program.read_status_line(1);
    if (is_escape(answer)) return TextStep::confirmation;
    if (answer.empty() && !state.font_number.empty()) {
        program.click();
        return TextStep::text_status;
    }
    state.font_number = answer;
    state.disk_failed = 0;
    // After a disk failure the handler has shown its message; ask again.
    if (!load_font(program)) return TextStep::font_question;
    return TextStep::letter_colour;
}

void ask_letter_colour(Program& program) {
    program.reset_status_band();
    program.print_at(25, 23, "LETTER COLOR? ");
    const std::string answer = program.read_colour_digit();
    if (!is_escape(answer)) program.state.letter_colour = colour_of(answer);
}

// Fonts "2" and "3" write downwards and upwards, every other to the right;
// the cursor wraps to the opposite edge of the drawing area, also when a
// negative advance runs the writing the other way.
void advance_cursor(ProgramState& state, int advance) {
    if (state.font_number == "2" || state.font_number == "3") {
        int& y = state.cursor_y;
        y += state.font_number == "2" ? advance : -advance;
        if (y > drawing_area_bottom)
            y = 0;
        else if (y < 0)
            y = drawing_area_bottom;
    } else {
        int& x = state.cursor_x;
        x += advance;
        if (x > right_edge)
            x = 0;
        else if (x < 0)
            x = right_edge;
    }
}

void type_character(Program& program, int character) {
    ProgramState& state = program.state;
    const int index = glyph_index(character);
    // Codes beyond the table are refused like characters without a glyph.
    if (index < 0) {
        program.click();
        return;
    }
    state.last_glyph = index;
    program.toggle_cursor();
    place_pen(program);
    if (glyph_of(state, index).empty()) {
        program.toggle_cursor();
        program.click();
        return;
    }
    if (draw_glyph(program, index, state.letter_colour) != 0) {
        program.toggle_cursor();
        report_refused_glyph(program);
        program.clear_status_band();
        show_text_status(program);
        program.show_cursor_readout();
        return;
    }
    advance_cursor(state, advance_of(state, index));
    program.show_cursor_readout();
    program.toggle_cursor();
}

// Steps back by the last character's advance, refusing to pass an edge of
// the drawing area. False when refused: the cursor then stands at that edge.
bool step_back(Program& program, int advance) {
    ProgramState& state = program.state;
    int& x = state.cursor_x;
    int& y = state.cursor_y;
    const auto refuse = [&program](int& coordinate, int edge) {
        program.click();
        coordinate = edge;
        return false;
    };
    if (state.font_number == "2") {
        y -= advance;
    } else if (state.font_number == "3") {
        y += advance;
    } else {
        x -= advance;
        if (x < 0) return refuse(x, 0);
        if (x > right_edge) return refuse(x, right_edge);
    }
    if (y < 0) return refuse(y, 0);
    if (y > drawing_area_bottom) return refuse(y, drawing_area_bottom);
    return true;
}

// Only the last character is known, so each Backspace redraws that one
// character one more advance back.
void eraser(Program& program) {
    ProgramState& state = program.state;
    const int remembered = state.letter_colour;
    program.reset_status_band();
    program.print_at(25, 23, "ERASER COLOR? ");
    const std::string answer = program.read_colour_digit();
    if (!is_escape(answer)) {
        state.letter_colour = colour_of(answer);
        program.toggle_cursor();
        if (step_back(program, advance_of(state, state.last_glyph))) {
            place_pen(program);
            if (draw_glyph(program, state.last_glyph, state.letter_colour) != 0)
                report_refused_glyph(program);
        }
        state.letter_colour = remembered;
        program.toggle_cursor();
    }
    program.clear_status_band();
    program.show_cursor_readout();
    show_text_status(program);
}

// "N" or Esc takes back everything since the latest snapshot.
void confirm(Program& program) {
    if (!confirmed(program, "TEXT OK  (Y/N) ")) {
        program.restore_snapshot();
        program.toggle_cursor();
    }
    program.reset_status_band();
}

TextStep on_key(Program& program, const Key& key) {
    ProgramState& state = program.state;
    if (key.extended()) {
        state.key_code = key.code;
        if (Program::is_move_code(key.code)) {
            program.toggle_cursor();
            program.move_cursor(key.code);
            if (program.after_move_step() == ToolContinue::after_move) program.toggle_cursor();
            return TextStep::readout;
        }
        switch (key.code) {
            case key_codes::f7: program.step_rate_command(); return TextStep::key_wait;
            case alt_letter_code('F'): return TextStep::font_question;
            case alt_letter_code('L'): return TextStep::letter_colour;
            case alt_letter_code('H'):
                // The help viewer's snapshot is taken without the cursor in
                // it, so that "N" later brings back a clean picture.
                state.help_page = 7;
                program.toggle_cursor();
                show_help(program);
                program.toggle_cursor();
                return TextStep::key_wait;
            default: return TextStep::key_wait;
        }
    }
    switch (key.character) {
        case chars::escape: return TextStep::confirmation;
        case chars::backspace: eraser(program); return TextStep::key_wait;
        default: break;
    }
    if (key.character < ' ')
        program.click();  // Enter and Tab too: there is no new line
    else
        for (const char letter : plain_letters(key.character))
            type_character(program, static_cast<unsigned char>(letter));
    return TextStep::key_wait;
}

// Runs from `step` to the confirmation. A failure while a font is read
// comes back here and asks for the font again.
void text_loop(Program& program, TextStep step) {
    for (;;) {
        try {
            switch (step) {
                case TextStep::font_question: step = select_font(program); break;
                case TextStep::letter_colour:
                    ask_letter_colour(program);
                    step = TextStep::text_status;
                    break;
                case TextStep::text_status:
                    program.clear_status_band();
                    show_text_status(program);
                    program.state.active_tool = ActiveTool::text;
                    step = TextStep::readout;
                    break;
                case TextStep::readout:
                    program.show_cursor_readout();
                    step = TextStep::key_wait;
                    break;
                case TextStep::key_wait: step = on_key(program, program.platform.wait_key()); break;
                case TextStep::confirmation: confirm(program); return;
            }
        } catch (const CommandUnwind& unwind) {
            if (unwind.to != FailureResume::font_question) throw;
            step = TextStep::font_question;
        }
    }
}

}  // namespace

ResumePoint text_tool(Program& program) {
    text_loop(program, TextStep::font_question);
    program.state.active_tool = ActiveTool::none;
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
