#include "shell/command_loop.h"

#include <array>

#include "shell/commands.h"

namespace zadiriz {

namespace {

ResumePoint jump_to(Program& program, int x, int y) {
    program.toggle_cursor();
    program.state.cursor_x = x;
    program.state.cursor_y = y;
    program.toggle_cursor();
    return ResumePoint::show_readout;
}

ResumePoint move_command(Program& program) {
    program.toggle_cursor();
    program.move_cursor(program.state.key_code);
    return ResumePoint::show_cursor;
}

ResumePoint toggle_cursor_command(Program& program) {
    program.toggle_cursor();
    return ResumePoint::wait_key;
}

ResumePoint step_rate(Program& program) {
    program.step_rate_command();
    return ResumePoint::wait_key;
}

// Both legends are 25 characters long and cover each other.
ResumePoint switch_palette(Program& program) {
    auto& state = program.state;
    state.palette_choice = 1 - state.palette_choice;
    program.platform.set_colours(std::nullopt, state.palette_choice);
    program.show_palette_legend();
    program.click();
    return ResumePoint::wait_key;
}

ResumePoint next_background(Program& program) {
    auto& state = program.state;
    program.click();
    state.background_colour = (state.background_colour + 1) % 16;
    program.platform.set_colours(state.background_colour, std::nullopt);
    return ResumePoint::show_readout;
}

constexpr std::array command_table = {
    CommandKey{122, "circle tool", circle_tool},
    CommandKey{key_codes::ctrl_home, "cursor to (0, 0)",
               [](Program& p) { return jump_to(p, 0, 0); }},
    CommandKey{key_codes::ctrl_end, "cursor to (319, 191)",
               [](Program& p) { return jump_to(p, 319, 191); }},
    CommandKey{key_codes::ctrl_page_down, "cursor to (160, 100)",
               [](Program& p) { return jump_to(p, 160, 100); }},
    CommandKey{key_codes::ctrl_page_up, "cursor to (160, 100)",
               [](Program& p) { return jump_to(p, 160, 100); }},
    CommandKey{59, "toggle the cursor", toggle_cursor_command},
    CommandKey{60, "save command", save_command},
    CommandKey{61, "ellipse tool", ellipse_tool},
    CommandKey{62, "box tool", box_tool},
    CommandKey{63, "paint tool", paint_tool},
    CommandKey{64, "exit command", exit_command},
    CommandKey{65, "step rate", step_rate},
    CommandKey{66, "switch the palette", switch_palette},
    CommandKey{67, "spray tool", spray_tool},
    CommandKey{68, "line tool", line_tool},
    CommandKey{key_codes::up, "move up", move_command},
    CommandKey{key_codes::left, "move left", move_command},
    CommandKey{key_codes::right, "move right", move_command},
    CommandKey{key_codes::down, "move down", move_command},
    CommandKey{key_codes::home, "move up and left", move_command},
    CommandKey{key_codes::page_up, "move up and right", move_command},
    CommandKey{key_codes::end, "move down and left", move_command},
    CommandKey{key_codes::page_down, "move down and right", move_command},
    CommandKey{key_codes::ctrl_f1, "load command", load_command},
    CommandKey{95, "print command", print_command},
    CommandKey{96, "load a pattern file", load_pattern_command},
    CommandKey{97, "save a pattern file", save_pattern_command},
    CommandKey{98, "change one colour in the block", colour_change_command},
    CommandKey{100, "define the block", block_tool},
    CommandKey{101, "grid", grid_tool},
    CommandKey{102, "invert the colours of the block", invert_block_command},
    CommandKey{103, "invert the colours of the drawing area", invert_picture_command},
    CommandKey{18, "erase", erase_tool},
    CommandKey{20, "text tool", text_tool},
    CommandKey{23, "stamp the pattern with AND", stamp_pattern_and},
    CommandKey{24, "stamp the pattern with OR", stamp_pattern_or},
    CommandKey{25, "stamp the pattern with XOR", stamp_pattern_xor},
    CommandKey{31, "define the pattern", pattern_tool},
    CommandKey{32, "directory command", directory_command},
    CommandKey{34, "dot graphics", dot_graphics},
    CommandKey{46, "next background colour", next_background},
    CommandKey{35, "help", help_command},
};

}  // namespace

std::span<const CommandKey> command_keys() { return command_table; }

const CommandKey* find_command(int code) {
    for (const CommandKey& key : command_table)
        if (key.code == code) return &key;
    return nullptr;
}

void Program::command_loop(ResumePoint entry) {
    ResumePoint point = entry;
    for (;;) {
        try {
            if (point == ResumePoint::show_cursor) toggle_cursor();
            if (point != ResumePoint::wait_key) show_cursor_readout();
            if (after_command) after_command(*this);
            const CommandKey* command = nullptr;
            while (!command) {
                const Key key = platform.wait_key();
                if (!key.extended()) continue;
                state.key_code = key.code;
                command = find_command(key.code);
            }
            begin_command();
            point = command->run(*this);
            state.command_running = false;
        } catch (const CommandUnwind& unwind) {
            // A failure ended the command; no tool loop survives it.
            state.command_running = false;
            state.active_tool = ActiveTool::none;
            if (unwind.to == FailureResume::pattern_stamp_end) {
                click();
                point = ResumePoint::wait_key;
            } else {
                point = ResumePoint::show_readout;
            }
        }
    }
}

}  // namespace zadiriz
