// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/close_question.h"

namespace zadiriz {

// Puts a save question on row 25, blocks until a usable answer is typed and gives the screen back.
// The screen state is taken before anything is drawn, since its mode picks both the wording and
// the way the row is cleared, and since that same state is restored at the end.
std::string close_question_text(ScreenMode mode, std::string_view picture_name) {
    const std::string name(picture_name);
    if (mode == ScreenMode::graphics) return "SAVE " + name + "? Y/N, ESC: BACK";
    return "SAVE " + name + " BEFORE CLOSING?  Y/N, ESC: BACK";
}

CloseChoice ask_close_question(Platform& platform, std::string_view picture_name) {
    const ScreenState kept = platform.screen();
    const std::string question = close_question_text(kept.mode, picture_name);
    if (kept.mode == ScreenMode::graphics) {
        platform.fill_box(0, 192, screen_width - 1, screen_height - 1, 0);
        platform.locate(25, 1, false);
        platform.print(question);
    } else {
        // Bright white on red across the whole row, whatever it held.
        platform.set_text_colours(15, 4, std::nullopt);
        platform.locate(25, 1, false);
        // The spaces bring the text to text_columns - 1 characters, so the question itself, 37
        // characters plus the name, must not be longer than that.
        platform.print(question + std::string(text_columns - 1 - question.size(), ' '));
    }
    (void)platform.tone(870, 5);
    CloseChoice choice = CloseChoice::go_back;
    for (bool answered = false; !answered;) {
        const Key key = platform.wait_key();
        // Taken as answered until the default case says otherwise, so an unknown key only goes
        // round the loop again.
        answered = true;
        switch (key.character) {
            case 'Y':
            case 'y': choice = CloseChoice::save; break;
            case 'N':
            case 'n': choice = CloseChoice::discard; break;
            case chars::escape: choice = CloseChoice::go_back; break;
            default: answered = false; break;
        }
    }
    platform.restore_screen(kept);
    return choice;
}

}  // namespace zadiriz
