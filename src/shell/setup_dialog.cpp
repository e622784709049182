#include "shell/setup_dialog.h"

#include <string>

#include "files/file_names.h"
#include "files/picture_file.h"
#include "help/help_viewer.h"
#include "shell/program.h"

namespace zadiriz {

namespace {

// The name the prompt offers is the start name (DEFAULT unless the program
// was started with a picture).
std::string load_prompt(const std::string& start_name) {
    return "      ENTER FILE NAME NO EXTENTION :<ENTER = " + start_name + ".PIC> ";
}
const std::string load_question = "DO YOU WANT TO LOAD A DRAWING NOW? <Y/N> [ENTER = Y] ";
const std::string save_question_1 = "DO YOU WANT TO ENTER A DIFFERENT NAME";
const std::string save_question_2 = "            FOR SAVING THE DRAWING <Y/N>: [ENTER = N] ";
const std::string save_prompt = "          ENTER FILE NAME, NO EXTENTION: ";
// The bent arrow of the Enter key is drawn with characters 17, 196, 217.
const std::string continue_line = "<Esc> RE-DO  \x11\xC4\xD9 TO CONTINUE  <X> EXIT ";

struct SetupAnswers {
    std::string load_name;
    bool load_now = false;
};

// One key as it comes, Enter standing for `enter_means`; shown after the
// question. An extended key or a control character shows as a blank (the
// character that moves the text position left must not be written).
char read_one_key(Program& program, char enter_means) {
    const Key key = program.platform.wait_key();
    const char answer =
        key.character == chars::enter ? enter_means : static_cast<char>(key.character);
    const bool printable = static_cast<unsigned char>(answer) >= ' ';
    program.platform.print(std::string(1, printable ? answer : ' '));
    return answer;
}

// Accepted text of a file-name prompt, asked until a name is accepted.
std::string ask_name(Program& program, int row, const std::string& prompt) {
    for (;;) {
        program.print_at(row, 1, prompt);
        const FileNameAnswer name = parse_file_name(program);
        if (name.outcome == FileNameAnswer::Outcome::accepted) return name.base_name;
        program.click();
    }
}

// The questions on the text screen, from the re-do point to the answer of
// the last line. Esc there asks everything again; X ends the program.
SetupAnswers ask_questions(Program& program) {
    Platform& platform = program.platform;
    auto& state = program.state;
    for (;;) {
        platform.clear_screen();
        program.click();
        program.print_at(5, 1, "FILE NAME TO LOAD/SAVE DRAWING.");
        platform.new_line();

        SetupAnswers answers;
        const std::string prompt = load_prompt(state.start_name);
        const std::string typed = ask_name(program, 6, prompt);
        answers.load_name = typed.empty() ? state.start_name : typed;
        program.print_at(6, 1, prompt + answers.load_name);
        platform.new_line();
        answers.load_name += ".PIC";
        program.click();

        program.print_at(8, 1, load_question);
        const char load_answer = read_one_key(program, 'Y');
        answers.load_now = load_answer == 'Y' || load_answer == 'y';
        program.click();

        program.print_at(12, 1, save_question_1);
        platform.new_line();
        platform.print(save_question_2);
        const char save_answer = read_one_key(program, 'N');
        if (save_answer == 'N' || save_answer == 'n') {
            state.picture_name = answers.load_name;
        } else {
            std::string saved;
            for (;;) {
                program.click();
                program.print_at(14, 1, save_prompt);
                const FileNameAnswer name = parse_file_name(program);
                if (name.outcome == FileNameAnswer::Outcome::accepted) {
                    saved = name.base_name;
                    break;
                }
                program.click();
            }
            state.picture_name = saved.empty() ? answers.load_name : saved + ".PIC";
            program.print_at(14, 1, save_prompt + state.picture_name);
            platform.new_line();
        }

        program.click();
        program.print_at(25, 20, continue_line);
        const std::string last = program.read_status_line(1);
        if (is_escape(last)) continue;
        if (last == "X") {
            platform.clear_screen();
            platform.terminate();
        }
        return answers;
    }
}

}  // namespace

void setup_dialog(Program& program) {
    Platform& platform = program.platform;
    auto& state = program.state;
    state.palette_choice = 0;
    state.background_colour = 0;
    for (;;) {
        const SetupAnswers answers = ask_questions(program);
        platform.clear_screen();
        platform.set_graphics_mode();
        platform.set_colours(state.background_colour, state.palette_choice);
        state.failure_handler_installed = true;
        if (answers.load_now) {
            try {
                load_picture(program, answers.load_name, FailureSite::startup_load);
            } catch (const CommandUnwind& unwind) {
                // The handler has put the dialog's text screen back up.
                if (unwind.to != FailureResume::setup_dialog_restart) throw;
                continue;
            }
        }
        break;
    }
    program.mark_drawing_saved();
    state.step_size = 1;
    state.cursor_x = 0;
    state.cursor_y = 0;
    state.pattern_file_name.clear();
    program.show_palette_legend();
    state.help_page = 1;
    show_help(program);
    program.click();
    state.drawing_started = true;
    program.command_loop(ResumePoint::show_cursor);
}

}  // namespace zadiriz
