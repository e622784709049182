// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/setup_dialog.h"

#include <string>

#include "files/picture_file.h"
#include "help/help_viewer.h"
#include "interaction/file_names.h"
#include "interaction/screen_text.h"
#include "interaction/services.h"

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
char read_one_key(const Services& s, char enter_means) {
    const Key key = s.platform.wait_key();
    const char answer =
        key.character == chars::enter ? enter_means : static_cast<char>(key.character);
    const bool printable = static_cast<unsigned char>(answer) >= ' ';
    s.platform.print(std::string(1, printable ? answer : ' '));
    return answer;
}

// Accepted text of a file-name prompt, asked until a name is accepted.
std::string ask_name(const Services& s, int row, const std::string& prompt) {
    for (;;) {
        print_at(s.platform, row, 1, prompt);
        const FileNameAnswer name = parse_file_name(s.input);
        if (name.outcome == FileNameAnswer::Outcome::accepted) return name.base_name;
        s.sounds.click();
    }
}

// The questions on the text screen, from the re-do point to the answer of
// the last line. Esc there asks everything again; X ends the program.
SetupAnswers ask_questions(const Services& s) {
    Platform& platform = s.platform;
    for (;;) {
        platform.clear_screen();
        s.sounds.click();
        print_at(s.platform, 5, 1, "FILE NAME TO LOAD/SAVE DRAWING.");
        platform.new_line();

        SetupAnswers answers;
        const std::string prompt = load_prompt(s.picture.start_name);
        const std::string typed = ask_name(s, 6, prompt);
        answers.load_name = typed.empty() ? s.picture.start_name : typed;
        print_at(s.platform, 6, 1, prompt + answers.load_name);
        platform.new_line();
        answers.load_name += ".PIC";
        s.sounds.click();

        print_at(s.platform, 8, 1, load_question);
        const char load_answer = read_one_key(s, 'Y');
        answers.load_now = load_answer == 'Y' || load_answer == 'y';
        s.sounds.click();

        print_at(s.platform, 12, 1, save_question_1);
        platform.new_line();
        platform.print(save_question_2);
        const char save_answer = read_one_key(s, 'N');
        if (save_answer == 'N' || save_answer == 'n') {
            s.picture.name = answers.load_name;
        } else {
            std::string saved;
            for (;;) {
                s.sounds.click();
                print_at(s.platform, 14, 1, save_prompt);
                const FileNameAnswer name = parse_file_name(s.input);
                if (name.outcome == FileNameAnswer::Outcome::accepted) {
                    saved = name.base_name;
                    break;
                }
                s.sounds.click();
            }
            s.picture.name = saved.empty() ? answers.load_name : saved + ".PIC";
            print_at(s.platform, 14, 1, save_prompt + s.picture.name);
            platform.new_line();
        }

        s.sounds.click();
        s.band.print(20, continue_line);
        const std::string last = s.input.read_status_line(1);
        if (is_escape(last)) continue;
        if (last == "X") {
            platform.clear_screen();
            platform.terminate();
        }
        return answers;
    }
}

}  // namespace

void setup_dialog(const Services& s) {
    Platform& platform = s.platform;
    for (;;) {
        const SetupAnswers answers = ask_questions(s);
        platform.clear_screen();
        platform.set_graphics_mode();
        platform.set_colours(0, 0);
        s.failures.install();
        // After a failed load the handler has put the dialog's text screen
        // back up, with no message: the questions come again.
        if (answers.load_now &&
            load_picture(FileCommands(s), answers.load_name, FailureSite::startup_load) ==
                FailureOutcome::restart_setup)
            continue;
        break;
    }
    s.picture.mark_saved(platform.video());
    // Named in the title already over the first help page.
    platform.show_document(s.picture.name, false);
    s.cursor.set_step(1);
    s.cursor.place({0, 0});
    s.patterns.forget_file_name();
    s.band.show_palette_legend();
    show_help(DriveTools(s), 1);
    s.sounds.click();
}

}  // namespace zadiriz
