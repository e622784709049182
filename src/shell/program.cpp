#include "shell/program.h"

#include <algorithm>

#include "files/picture_file.h"

namespace zadiriz {

namespace {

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

Program::Program(Platform& platform_) : platform(platform_) {}

void Program::run() {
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
        print_at(12, 17, "This Program Requires the COLOR GRAPHICS CARD!");
        print_at(15, 24, "PRESS ANY KEY TO RETURN TO SYSTEM");
        platform.wait_key();
        platform.clear_screen();
        platform.terminate();
    }
    platform.set_text_mode();
    platform.set_text_colours(12, 5, 5);
    platform.clear_screen();
    platform.show_text_cursor(false);

    state.cursor_sprite = {2, 0, 1, 0, 0xC0};

    for (int row = 1; row <= 23; ++row) {
        print_at(row, 1, repeated(176, 1));
        print_at(row, 78, repeated(176, 1));
    }
    for (const int row : {1, 23}) print_at(row, 2, repeated(178, 76));
    for (const int row : {4, 7, 11, 16}) print_at(row, 2, repeated(177, 76));
    for (const TitleText& text : title_texts) {
        platform.set_text_colours(text.colour, std::nullopt, std::nullopt);
        print_at(text.row, text.column, text.text);
    }
    platform.set_text_colours(31, std::nullopt, std::nullopt);
    print_at(25, 24, "PRESS  ANY  KEY  TO  CONTINUE");
    click();
    platform.set_text_colours(15, std::nullopt, std::nullopt);
    platform.wait_key();

    platform.set_text_colours(14, 1, 1);
    platform.clear_screen();
    platform.numlock_off();
    enter_graphics_screen();
}

// Until the setup dialog asks for the picture's names, the program goes from
// the title straight to drawing with the state that dialog leaves.
void Program::enter_graphics_screen() {
    platform.clear_screen();
    platform.set_graphics_mode();
    platform.set_colours(state.background_colour, state.palette_choice);
    state.failure_handler_installed = true;
    state.step_size = 1;
    state.cursor_x = 0;
    state.cursor_y = 0;
    state.pattern_file_name.clear();
    show_palette_legend();
    mark_drawing_saved();
    click();
    command_loop(ResumePoint::show_cursor);
}

void Program::mark_drawing_saved() {
    const VideoMemory& video = platform.video();
    state.saved_drawing.assign(video.begin(), video.end());
}

bool Program::drawing_changed_since_saved() const {
    if (platform.screen().mode != ScreenMode::graphics) return false;
    VideoMemory saved{};
    std::copy_n(state.saved_drawing.begin(),
                std::min<std::size_t>(state.saved_drawing.size(), saved.size()), saved.begin());
    const VideoMemory& video = platform.video();
    for (int y = 0; y <= drawing_area_bottom; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The cursor's own pixel may show inverted; it is not drawing.
            if (x == state.cursor_x && y == state.cursor_y) continue;
            if (read_pixel(video, x, y) != read_pixel(saved, x, y)) return true;
        }
    }
    return false;
}

void Program::on_close_requested() {
    if (!drawing_changed_since_saved()) platform.terminate();
    switch (platform.ask_close()) {
        case CloseChoice::go_back: return;
        case CloseChoice::discard: platform.terminate();
        case CloseChoice::save: {
            const auto bytes = picture_file_bytes(platform.video());
            state.disk_failed = 0;
            check(platform.write_file(state.picture_name, bytes), FailureSite::close_save);
            if (state.disk_failed == 1) {
                reset_status_band();
                show_cursor_readout();
                return;
            }
            platform.terminate();
        }
    }
}

}  // namespace zadiriz
