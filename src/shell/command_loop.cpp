// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/command_loop.h"

#include <array>
#include <optional>
#include <variant>

#include "files/picture_file.h"
#include "interaction/commands.h"
#include "shell/program.h"

namespace zadiriz {

namespace {

ResumePoint jump_to(const Services& s, Point place) {
    {
        const CursorHidden hidden(s.cursor);
        s.cursor.place(place);
    }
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

// The mouse's move, a command that no key gives.
ResumePoint move_to_pointer(const Services& s, PointerMove pointer) {
    s.cursor.toggle();
    s.cursor.move(pointer);
    return ResumePoint::show_cursor;
}

ResumePoint toggle_cursor_command(const Services& s) {
    s.cursor.toggle();
    return ResumePoint::wait_key;
}

ResumePoint step_rate(const Services& s) {
    step_rate_command(DrawingTools(s));
    return ResumePoint::wait_key;
}

// Both legends are 25 characters long and cover each other.
ResumePoint switch_palette(const Services& s) {
    s.platform.set_colours(std::nullopt, 1 - s.platform.screen().palette);
    keep_colour_tag_current(s.text_screen, s.canvas);
    s.band.show_palette_legend();
    s.sounds.click();
    return ResumePoint::wait_key;
}

// Ctrl+Z and Ctrl+Y walk the picture's history; they are no change of
// their own. The cursor stays where it is, over the picture as it was.
ResumePoint undo_command(const Services& s) {
    s.history.drop_command();
    if (!s.history.undo()) {
        s.sounds.beep();
        return ResumePoint::wait_key;
    }
    s.sounds.click();
    return ResumePoint::show_readout;
}

ResumePoint redo_command(const Services& s) {
    s.history.drop_command();
    if (!s.history.redo()) {
        s.sounds.beep();
        return ResumePoint::wait_key;
    }
    s.sounds.click();
    return ResumePoint::show_readout;
}

ResumePoint next_background(const Services& s) {
    s.sounds.click();
    s.platform.set_colours((s.platform.screen().background_colour + 1) % 16, std::nullopt);
    keep_colour_tag_current(s.text_screen, s.canvas);
    return ResumePoint::show_readout;
}

// The keys by name: F1 to F10, Ctrl with F1 to F10, Alt with a letter or a
// digit.
constexpr int f(int n) { return key_codes::f1 + n - 1; }
constexpr int ctrl_f(int n) { return key_codes::ctrl_f1 + n - 1; }
constexpr int alt(char letter) { return alt_letter_code(letter); }
constexpr int alt_digit(int n) { return key_codes::alt_1 + n - 1; }
constexpr int ctrl(char letter) { return letter - 'A' + 1; }

// The shell's own commands, then the rows of interaction/commands.def.
constexpr std::array command_table = {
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
    CommandKey{f(7), "step rate", step_rate},
    CommandKey{f(8), "switch the palette", switch_palette},
    CommandKey{key_codes::up, "move up", move_command<key_codes::up>},
    CommandKey{key_codes::left, "move left", move_command<key_codes::left>},
    CommandKey{key_codes::right, "move right", move_command<key_codes::right>},
    CommandKey{key_codes::down, "move down", move_command<key_codes::down>},
    CommandKey{key_codes::home, "move up and left", move_command<key_codes::home>},
    CommandKey{key_codes::page_up, "move up and right", move_command<key_codes::page_up>},
    CommandKey{key_codes::end, "move down and left", move_command<key_codes::end>},
    CommandKey{key_codes::page_down, "move down and right", move_command<key_codes::page_down>},
    CommandKey{alt('C'), "next background colour", next_background},
#define ZADIRIZ_COMMAND(key, name, routine, bundle) CommandKey{key, name, run_command<routine>},
#include "interaction/commands.def"
#undef ZADIRIZ_COMMAND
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
        {
            if (point == ResumePoint::show_cursor) cursor.toggle();
            if (point != ResumePoint::wait_key) band.show_cursor_readout();
            // A command's change is whole once the loop shows the cursor again.
            history.end_command(cursor.position(), cursor.shown());
            if (platform.shows_document())
                platform.show_document(picture.name, drawing_changed_since_saved());
            if (after_command) after_command(*this);
            const CommandKey* command = nullptr;
            std::optional<PointerMove> pointer;
            while (!command && !pointer) {
                const CursorInput given = platform.wait_key_or_pointer();
                if (const Key* key = std::get_if<Key>(&given))
                    command = key->extended() ? find_command(key->code)
                                              : find_character_command(key->character);
                else
                    pointer = std::get<PointerMove>(given);
            }
            begin_command();
            point = pointer ? move_to_pointer(services, *pointer) : command->run(services);
            end_command();
        }
    }
}

}  // namespace zadiriz
