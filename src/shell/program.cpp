// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/program.h"

#include <algorithm>

#include "files/picture_file.h"
#include "interaction/screen_text.h"
#include "shell/close_question.h"
#include "shell/setup_dialog.h"

namespace zadiriz {

namespace {

// Takes the program from the title screen through the setup dialog into the command loop, and
// decides what happens to the drawing when the window is closed. The loop has no normal exit:
// exceptions carry the end of the program up to run(), which then finishes the platform. Before
// each command the cursor's position and visibility are noted, so that a close request in the
// middle of a command can still work out the picture as it was before that command. The close path
// compares that picture with the saved one and asks only when they differ.
struct TitleText {
    int row, column, colour;
    const char* text;
};

constexpr TitleText title_texts[] = {
    {17, 7, 15, "Requirements:  IBM-PC/XT  128K RAM   PC-DOS 2.0/2.1"},
    {18, 22, 15, "COLOR GRAPHICS CARD AND COLOR MONITOR"},
    {19, 22, 15, "Help Files: RIR-1.HLP/RIR-8.HLP   <ON DEFAULT DRIVE>"},
    {20, 22, 15, "Font Files: ZIDO-1.FNT/ZIDO-8.FNT <ON DEFAULT DRIVE>"},
    {21, 7, 14, "Options:       DOT GRAPHICS PRINTER WITH APPROPRIATE"},
    {22, 22, 14, "GRAPHIC SCREEN DUMP SOFTWARE LOADED"},
};

std::string repeated(std::uint8_t character, int count) {
    return std::string(count, static_cast<char>(character));
}

}  // namespace

Program::Program(Platform& platform_)
    : platform(platform_),
      cursor(platform_),
      sounds(platform_),
      band(platform_, platform_, sounds, cursor),
      input(platform_, platform_, band),
      failures(platform_, band, sounds),
      history(platform_),
      fonts(platform_, platform_, failures),
      services{platform_, platform_, platform_, platform_, platform_, platform_, cursor, sounds,
               band,      input,     failures,  history,   picture,   patterns,  fonts} {}

void Program::run() {
    // Installed before start_up() so that a close is answered from the title screen on, and
    // removed before finish() because the handler captures this program.
    platform.set_close_request_handler([this] { on_close_requested(); });
    try {
        start_up();
    } catch (const ProgramEnded&) {
    } catch (const InputExhausted&) {
    }
    platform.set_close_request_handler(nullptr);
    platform.finish();
}

void Program::start_up() {
    if (!platform.has_colour_adapter()) {
        platform.set_text_colours(14, 1, 0);
        platform.clear_screen();
        print_at(platform, 12, 17, "This Program Requires the COLOR GRAPHICS CARD!");
        print_at(platform, 15, 24, "PRESS ANY KEY TO RETURN TO SYSTEM");
        platform.wait_key();
        platform.clear_screen();
        platform.terminate();
    }
    platform.set_text_mode();
    platform.set_text_colours(12, 5, 5);
    platform.clear_screen();
    platform.show_text_cursor(false);

    cursor.set_sprite({2, 0, 1, 0, 0xC0});

    for (int row = 1; row <= 23; ++row) {
        print_at(platform, row, 1, repeated(176, 1));
        print_at(platform, row, 78, repeated(176, 1));
    }
    for (const int row : {1, 23}) print_at(platform, row, 2, repeated(178, 76));
    for (const int row : {4, 7, 11, 16}) print_at(platform, row, 2, repeated(177, 76));
    for (const TitleText& text : title_texts) {
        platform.set_text_colours(text.colour, std::nullopt, std::nullopt);
        print_at(platform, text.row, text.column, text.text);
    }
    platform.set_text_colours(31, std::nullopt, std::nullopt);
    band.print(24, "PRESS  ANY  KEY  TO  CONTINUE");
    sounds.click();
    platform.set_text_colours(15, std::nullopt, std::nullopt);
    platform.wait_key();

    platform.set_text_colours(14, 1, 1);
    platform.clear_screen();
    platform.numlock_off();
    setup_dialog(services);
    state.drawing_started = true;
    command_loop(ResumePoint::show_cursor);
}

VideoMemory Program::picture_to_keep() const {
    // The history's copy has the band blank already; the band is blanked
    // below whichever screen is taken.
    VideoMemory image = state.command_running ? history.command_start() : platform.video();
    const Point where = kept_cursor();
    // A cursor hidden with F1 has no mark to take off.
    const bool marked = state.command_running ? state.command_start_cursor_shown : cursor.shown();
    if (marked && !cursor.sprite().empty())
        (void)zadiriz::put_block(image, where.x, where.y, cursor.sprite(),
                                 BlockAction::exclusive_or);
    zadiriz::fill_box(image, 0, drawing_area_bottom + 1, screen_width - 1, screen_height - 1, 0);
    return image;
}

Point Program::kept_cursor() const {
    return state.command_running ? state.command_start_cursor : cursor.position();
}

void Program::begin_command() {
    state.command_running = true;
    state.command_start_cursor = cursor.position();
    state.command_start_cursor_shown = cursor.shown();
    history.begin_command(cursor.position(), cursor.shown(), cursor.sprite());
}

// Also called when a failure unwinds a command; otherwise a later close would go on using that
// command's starting screen. The noted cursor values stay behind but are not read while the flag
// is false.
void Program::end_command() { state.command_running = false; }

bool Program::drawing_changed_since_saved() const {
    if (!state.drawing_started) return false;
    VideoMemory saved{};
    std::copy_n(picture.saved_drawing.begin(),
                std::min<std::size_t>(picture.saved_drawing.size(), saved.size()), saved.begin());
    // The cursor's mark is out of the picture kept, so the pixel under it
    // counts like every other: a dot at the cursor is a change.
    const VideoMemory kept = picture_to_keep();
    for (int y = 0; y <= drawing_area_bottom; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (zadiriz::read_pixel(kept, x, y) != zadiriz::read_pixel(saved, x, y)) return true;
        }
    }
    return false;
}

void Program::on_close_requested() {
    // A repeated click or Alt+F4 while the question stands changes nothing:
    // only its answer closes. A close while the save's failure is being
    // reported ends the program, as asked twice.
    if (state.close_question_up) return;
    if (state.close_save_running || !drawing_changed_since_saved()) platform.terminate();
    // Set while `flag`'s step runs, however it ends.
    struct Raised {
        explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
        ~Raised() { flag_ = false; }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
        bool& flag_;
    };
    const CloseChoice choice = [&] {
        const Raised asking(state.close_question_up);
        return ask_close_question(platform, picture.name);
    }();
    switch (choice) {
        case CloseChoice::go_back: return;
        case CloseChoice::discard: platform.terminate();
        case CloseChoice::save: {
            // A failure is reported on the status band; then the screen is
            // put back as it was, so the user can go on where they were. On
            // a text screen (help, the directory) the message stood on its
            // last row.
            const ScreenState shown = platform.screen();
            const bool saved = [&] {
                const Raised saving(state.close_save_running);
                return save_picture(FileCommands(services), picture.name, picture_to_keep(),
                                    FailureSite::close_save);
            }();
            if (!saved) {
                platform.restore_screen(shown);
                return;
            }
            platform.terminate();
        }
    }
}

}  // namespace zadiriz
