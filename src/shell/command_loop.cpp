#include "shell/command_loop.h"

#include <array>

#include "shell/commands.h"
#include "shell/program.h"

namespace zadiriz {

namespace {

ResumePoint jump_to(const Services& s, Point place) {
    s.cursor.toggle();
    s.cursor.place(place);
    s.cursor.toggle();
    return ResumePoint::show_readout;
}

// The arrow keys are commands of their own: the key table gives each its
// own routine over the one move.
template <int code>
ResumePoint move_command(const Services& s) {
    s.cursor.toggle();
    s.cursor.move(code);
    return ResumePoint::show_cursor;
}

ResumePoint toggle_cursor_command(const Services& s) {
    s.cursor.toggle();
    return ResumePoint::wait_key;
}

ResumePoint step_rate(const Services& s) {
    step_rate_command(s);
    return ResumePoint::wait_key;
}

// Both legends are 25 characters long and cover each other.
ResumePoint switch_palette(const Services& s) {
    s.platform.set_colours(std::nullopt, 1 - s.platform.screen().palette);
    s.band.show_palette_legend();
    s.band.click();
    return ResumePoint::wait_key;
}

// Ctrl+Z and Ctrl+Y walk the picture's history; they are no change of
// their own. The cursor stays where it is, over the picture as it was.
ResumePoint undo_command(const Services& s) {
    s.history.drop_command();
    if (!s.history.undo()) {
        s.band.beep();
        return ResumePoint::wait_key;
    }
    s.band.click();
    return ResumePoint::show_readout;
}

ResumePoint redo_command(const Services& s) {
    s.history.drop_command();
    if (!s.history.redo()) {
        s.band.beep();
        return ResumePoint::wait_key;
    }
    s.band.click();
    return ResumePoint::show_readout;
}

ResumePoint next_background(const Services& s) {
    s.band.click();
    s.platform.set_colours((s.platform.screen().background_colour + 1) % 16, std::nullopt);
    return ResumePoint::show_readout;
}

// The keys by name: F1 to F10, Ctrl with F1 to F10, Alt with a letter or a
// digit.
constexpr int f(int n) { return key_codes::f1 + n - 1; }
constexpr int ctrl_f(int n) { return key_codes::ctrl_f1 + n - 1; }
constexpr int alt(char letter) { return alt_letter_code(letter); }
constexpr int alt_digit(int n) { return key_codes::alt_1 + n - 1; }
constexpr int ctrl(char letter) { return letter - 'A' + 1; }

constexpr std::array command_table = {
    CommandKey{alt_digit(3), "circle tool", circle_tool},
    CommandKey{key_codes::ctrl_home, "cursor to (0, 0)",
               [](const Services& s) {
                   return jump_to(s, {0, 0});
               }},
    CommandKey{key_codes::ctrl_end, "cursor to (319, 191)",
               [](const Services& s) {
                   return jump_to(s, {319, 191});
               }},
    CommandKey{key_codes::ctrl_page_down, "cursor to (160, 100)",
               [](const Services& s) {
                   return jump_to(s, {160, 100});
               }},
    CommandKey{key_codes::ctrl_page_up, "cursor to (160, 100)",
               [](const Services& s) {
                   return jump_to(s, {160, 100});
               }},
    CommandKey{f(1), "toggle the cursor", toggle_cursor_command},
    CommandKey{f(2), "save command", save_command},
    CommandKey{f(3), "ellipse tool", ellipse_tool},
    CommandKey{f(4), "box tool", box_tool},
    CommandKey{f(5), "paint tool", paint_tool},
    CommandKey{f(6), "exit command", exit_command},
    CommandKey{f(7), "step rate", step_rate},
    CommandKey{f(8), "switch the palette", switch_palette},
    CommandKey{f(9), "spray tool", spray_tool},
    CommandKey{f(10), "line tool", line_tool},
    CommandKey{key_codes::up, "move up", move_command<key_codes::up>},
    CommandKey{key_codes::left, "move left", move_command<key_codes::left>},
    CommandKey{key_codes::right, "move right", move_command<key_codes::right>},
    CommandKey{key_codes::down, "move down", move_command<key_codes::down>},
    CommandKey{key_codes::home, "move up and left", move_command<key_codes::home>},
    CommandKey{key_codes::page_up, "move up and right", move_command<key_codes::page_up>},
    CommandKey{key_codes::end, "move down and left", move_command<key_codes::end>},
    CommandKey{key_codes::page_down, "move down and right", move_command<key_codes::page_down>},
    CommandKey{key_codes::pointer, "move to the mouse", move_command<key_codes::pointer>},
    CommandKey{ctrl_f(1), "load command", load_command},
    CommandKey{ctrl_f(2), "print command", print_command},
    CommandKey{ctrl_f(3), "load a pattern file", load_pattern_command},
    CommandKey{ctrl_f(4), "save a pattern file", save_pattern_command},
    CommandKey{ctrl_f(5), "change one colour in the block", colour_change_command},
    CommandKey{ctrl_f(7), "define the block", block_tool},
    CommandKey{ctrl_f(8), "grid", grid_tool},
    CommandKey{ctrl_f(9), "invert the colours of the block", invert_block_command},
    CommandKey{ctrl_f(10), "invert the colours of the drawing area", invert_picture_command},
    CommandKey{alt('E'), "erase", erase_tool},
    CommandKey{alt('T'), "text tool", text_tool},
    CommandKey{alt('I'), "stamp the pattern with AND", stamp_pattern_and},
    CommandKey{alt('O'), "stamp the pattern with OR", stamp_pattern_or},
    CommandKey{alt('P'), "stamp the pattern with XOR", stamp_pattern_xor},
    CommandKey{alt('S'), "define the pattern", pattern_tool},
    CommandKey{alt('D'), "directory command", directory_command},
    CommandKey{alt('G'), "dot graphics", dot_graphics},
    CommandKey{alt('C'), "next background colour", next_background},
    CommandKey{alt('H'), "help", help_command},
};

// The few commands that come as characters rather than extended keys.
constexpr std::array character_table = {
    CommandKey{ctrl('Z'), "undo the last kept change", undo_command},
    CommandKey{ctrl('Y'), "redo the change undone last", redo_command},
};

}  // namespace

std::span<const CommandKey> command_keys() { return command_table; }

const CommandKey* find_command(int code) {
    for (const CommandKey& key : command_table)
        if (key.code == code) return &key;
    return nullptr;
}

std::span<const CommandKey> character_commands() { return character_table; }

const CommandKey* find_character_command(int character) {
    for (const CommandKey& key : character_table)
        if (key.code == character) return &key;
    return nullptr;
}

void Program::command_loop(ResumePoint entry) {
    ResumePoint point = entry;
    for (;;) {
        try {
            if (point == ResumePoint::show_cursor) cursor.toggle();
            if (point != ResumePoint::wait_key) band.show_cursor_readout();
            // A command's change is whole once the loop shows the cursor again.
            history.end_command(cursor);
            if (after_command) after_command(*this);
            const CommandKey* command = nullptr;
            while (!command) {
                const Key key = platform.wait_key_or_pointer();
                command =
                    key.extended() ? find_command(key.code) : find_character_command(key.character);
            }
            begin_command();
            point = command->run(services);
            end_command();
        } catch (const CommandUnwind& unwind) {
            // A failure ended the command.
            end_command();
            if (unwind.to == FailureResume::pattern_stamp_end) {
                band.click();
                point = ResumePoint::wait_key;
            } else {
                point = ResumePoint::show_readout;
            }
        }
    }
}

}  // namespace zadiriz
