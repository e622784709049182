// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/platform.h"

#include <algorithm>
#include <array>

#include "platform/cp437_font.h"

namespace zadiriz {

namespace {
constexpr double ticks_per_second = 18.2;

// A glyph row's eight pixels in colour 3 on colour 0, as the two bytes of
// display memory that hold them: each bit of the row becomes two.
constexpr std::array<std::uint16_t, 256> doubled_bits = [] {
    std::array<std::uint16_t, 256> table{};
    for (int row = 0; row < 256; ++row) {
        // Bit n of the row fills bits 2n and 2n + 1, so 0x81 becomes 0xC003: bit 7 gives 0xC000
        // and bit 0 gives 3.
        int wide = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (row >> bit & 1) wide |= 3 << (2 * bit);
        table[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(wide);
    }
    return table;
}();

// The text screen's attribute byte for the current colours, blink bit aside.
std::uint8_t colour_attribute(const ScreenState& screen) {
    // Foreground in bits 0 to 3, background in bits 4 to 6: foreground 7 on background 1 is 0x17.
    // The blink flag, 16 in text_foreground, is masked off here and added by put_character alone,
    // so blank cells never carry it.
    return static_cast<std::uint8_t>((screen.text_foreground & 15) |
                                     ((screen.text_background & 7) << 4));
}
}  // namespace

Platform::Platform(Backend& backend, Drives& drives, Options options)
    : backend_(backend), drives_(drives), options_(options) {}

void Platform::set_graphics_mode() {
    screen_.mode = ScreenMode::graphics;
    screen_.video.fill(0);
    screen_.row = 1;
    screen_.column = 1;
    screen_.text_cursor_visible = false;
}

// An absent value leaves the current one as it is. Values out of range wrap instead of failing:
// background 17 becomes 1.
void Platform::set_colours(std::optional<int> background, std::optional<int> palette) {
    if (background) screen_.background_colour = *background & 15;
    if (palette) screen_.palette = *palette & 1;
}

void Platform::clear_screen() {
    if (screen_.mode == ScreenMode::graphics) {
        screen_.video.fill(0);
    } else {
        // Blanks take the current colours, so a background set beforehand fills the whole text
        // screen.
        const TextCell blank{' ', colour_attribute(screen_)};
        screen_.text.fill(blank);
    }
    screen_.row = 1;
    screen_.column = 1;
}

void Platform::draw_line(int x1, int y1, int x2, int y2, int colour) {
    // The namespace must be spelled out: the bare name would find this member function and call it
    // again without end. The same holds for the drawing calls below.
    zadiriz::draw_line(screen_.video, x1, y1, x2, y2, colour);
}

void Platform::draw_box(int x1, int y1, int x2, int y2, int colour) {
    zadiriz::draw_box(screen_.video, x1, y1, x2, y2, colour);
}

void Platform::fill_box(int x1, int y1, int x2, int y2, int colour) {
    zadiriz::fill_box(screen_.video, x1, y1, x2, y2, colour);
}

int Platform::draw_arc(int x, int y, int radius, int colour, double start, double end,
                       double aspect) {
    if (!zadiriz::draw_arc(screen_.video, x, y, radius, colour, start, end, aspect))
        return failure_codes::illegal_function_call;
    return 0;
}

void Platform::flood_fill(int x, int y, int paint, int border) {
    zadiriz::flood_fill(screen_.video, x, y, paint, border);
}

int Platform::get_block(int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
                        std::vector<std::uint8_t>& image) {
    return zadiriz::get_block(screen_.video, x1, y1, x2, y2, capacity_bytes, image)
               ? 0
               : failure_codes::illegal_function_call;
}

int Platform::put_block(int x, int y, std::span<const std::uint8_t> image, BlockAction action) {
    if (!zadiriz::put_block(screen_.video, x, y, image, action))
        return failure_codes::illegal_function_call;
    return 0;
}

// Bytes that would run past the end of display memory are dropped, and an offset outside it writes
// nothing. The offset is tested first because a negative one would slip through the unsigned
// arithmetic below.
void Platform::write_video(int offset, std::span<const std::uint8_t> bytes) {
    if (offset < 0 || offset >= video_memory_size) return;
    const std::size_t count =
        std::min(bytes.size(), static_cast<std::size_t>(video_memory_size - offset));
    std::copy_n(bytes.begin(), count, screen_.video.begin() + offset);
}

void Platform::set_text_mode() {
    // Set before clear_screen, which picks the memory to clear by the mode.
    screen_.mode = ScreenMode::text;
    clear_screen();
    screen_.text_cursor_visible = false;
}

void Platform::set_text_colours(std::optional<int> foreground, std::optional<int> background,
                                std::optional<int> border) {
    // Five bits are kept: four of colour and 16 for blink.
    if (foreground) screen_.text_foreground = *foreground & 31;
    if (background) screen_.text_background = *background & 7;
    if (border) screen_.border_colour = *border & 15;
}

// Positions outside the screen move to its nearest edge. The column ends at columns() at most, so
// a wrap that put_character left waiting is cancelled.
void Platform::locate(int row, int column, std::optional<bool> cursor_visible) {
    screen_.row = std::clamp(row, 1, text_rows);
    screen_.column = std::clamp(column, 1, screen_.columns());
    if (cursor_visible) screen_.text_cursor_visible = *cursor_visible;
}

void Platform::show_text_cursor(bool visible) { screen_.text_cursor_visible = visible; }

// Moves the picture up by one text row and leaves the text position to the caller.
void Platform::scroll_up() {
    if (screen_.mode == ScreenMode::text) {
        std::copy(screen_.text.begin() + text_columns, screen_.text.end(), screen_.text.begin());
        const TextCell blank{' ', colour_attribute(screen_)};
        std::fill(screen_.text.end() - text_columns, screen_.text.end(), blank);
    } else {
        // Pixel rows are whole runs of bytes, so they move as such.
        VideoMemory& video = screen_.video;
        // The start of each pixel row is asked of video_offset, so nothing here relies on
        // neighbouring rows being adjacent in memory.
        const auto row_start = [&](int y) {
            return video.begin() + static_cast<std::ptrdiff_t>(video_offset(0, y));
        };
        // Top to bottom, so that each row is read before it is overwritten in its turn.
        for (int y = 0; y + 8 < screen_height; ++y)
            std::copy_n(row_start(y + 8), bytes_per_row, row_start(y));
        for (int y = screen_height - 8; y < screen_height; ++y)
            std::fill_n(row_start(y), bytes_per_row, std::uint8_t{0});
    }
}

// On the last row the screen moves instead of the position, so row never passes text_rows.
void Platform::new_line() {
    screen_.column = 1;
    if (screen_.row == text_rows)
        scroll_up();
    else
        ++screen_.row;
}

// The column may stand at columns + 1, meaning that the last column is filled and the wrap is
// still due. Every character except cursor_left is drawn as a glyph, carriage return and line feed
// included.
void Platform::put_character(std::uint8_t character) {
    const int columns = screen_.columns();
    if (character == chars::cursor_left) {
        if (screen_.column > columns) {
            // With 80 columns, a waiting column 81 goes back to 80, the cell just written, and the
            // due wrap is forgotten.
            screen_.column = columns;
        } else if (screen_.column > 1) {
            --screen_.column;
        } else if (screen_.row > 1) {
            --screen_.row;
            screen_.column = columns;
        }
        return;
    }
    // The wrap after the last column waits for the next character, so a
    // text that ends exactly at the right edge of row 25 does not scroll.
    if (screen_.column > columns) new_line();
    if (screen_.mode == ScreenMode::text) {
        TextCell& cell = screen_.cell(screen_.row, screen_.column);
        cell.character = character;
        cell.attribute = static_cast<std::uint8_t>(colour_attribute(screen_) |
                                                   (screen_.text_foreground & 16 ? 0x80 : 0));
    } else {
        // A cell is eight pixels wide on a byte boundary, so each of its rows
        // is two whole bytes of display memory.
        const Glyph8x8& glyph = cp437_font()[character];
        // Row and column count from 1: row 2, column 3 starts at pixel (16, 8).
        const int left = 8 * (screen_.column - 1), top = 8 * (screen_.row - 1);
        for (int dy = 0; dy < 8; ++dy) {
            const std::uint16_t wide = doubled_bits[glyph[static_cast<std::size_t>(dy)]];
            const auto offset = static_cast<std::size_t>(video_offset(left, top + dy));
            // The high byte goes first because it holds the glyph row's upper four bits, the left
            // half of the cell.
            screen_.video[offset] = static_cast<std::uint8_t>(wide >> 8);
            screen_.video[offset + 1] = static_cast<std::uint8_t>(wide);
        }
    }
    // May leave the column one past the edge, which is the waiting wrap that the next call
    // resolves.
    ++screen_.column;
}

void Platform::print(std::string_view text) {
    // The cast keeps characters above 127 from turning negative where char is signed, so they
    // reach glyphs 128 to 255.
    for (const char c : text) put_character(static_cast<std::uint8_t>(c));
}

// Ends the run by exception, so callers must leave their state fit to be unwound. Without an
// ending_signal it does nothing.
void Platform::end_if_signalled() const {
    if (!options_.ending_signal) return;
    if (const int signal = options_.ending_signal->load(); signal != 0)
        throw ProgramSignalled{signal};
}

Key Platform::wait_key() {
    // Without pointer_wanted_ only keys come.
    return std::get<Key>(wait_input());
}

// Loops until there is a key or a wanted pointer move; an empty answer, an unwanted pointer move
// or a close request without a handler just waits again. The signal is checked before the wait so
// that one already pending does not block, and after it so that one arriving meanwhile wins over
// the event.
CursorInput Platform::wait_input() {
    for (;;) {
        end_if_signalled();
        auto event = backend_.next_event(handed_out(), true);
        end_if_signalled();
        if (!event) continue;
        if (event->kind == HostEvent::Kind::key) return event->key;
        if (event->kind == HostEvent::Kind::pointer && pointer_wanted_)
            return PointerMove{event->x, event->y};
        if (event->kind == HostEvent::Kind::close_requested && close_handler_) {
            // The close question reads its own keys; the mouse has no say.
            const bool wanted = pointer_wanted_;
            pointer_wanted_ = false;
            close_handler_();
            pointer_wanted_ = wanted;
        }
    }
}

// The flag must be off again on every way out, exceptions from a signal or the close handler
// included. Left on, it would let a pointer move reach wait_key, whose std::get<Key> would throw.
CursorInput Platform::wait_key_or_pointer() {
    pointer_wanted_ = true;
    try {
        const CursorInput input = wait_input();
        pointer_wanted_ = false;
        return input;
    } catch (...) {
        pointer_wanted_ = false;
        throw;
    }
}

// An extended key gives 0 and its code is lost; callers that need the code use wait_key.
std::uint8_t Platform::read_char() { return wait_key().character; }

// Bad arguments fail before anything is sounded or recorded; a length of 0 ticks is accepted.
int Platform::tone(int frequency_hz, int ticks) {
    if (frequency_hz < 37 || frequency_hz > 32767 || ticks < 0)
        return failure_codes::illegal_function_call;
    const double seconds = ticks / ticks_per_second;
    if (backend_.tones_take_time()) {
        // The tone is handed over at once, so that it follows the one still
        // sounding without a gap; the program goes on when it starts, as it
        // did on the speaker.
        const double now = backend_.now_seconds();
        // If the last tone runs until 10.0 and it is now 9.5, a one-second tone starts at 10.0,
        // makes the speaker busy until 11.0 and holds the program for 0.5 seconds. With nothing
        // sounding there is no wait.
        const double starts_at = std::max(now, tone_busy_until_);
        backend_.start_tone(frequency_hz, seconds);
        tone_busy_until_ = starts_at + seconds;
        if (now < starts_at) {
            backend_.pass_time(handed_out(), starts_at - now);
            end_if_signalled();
        }
    }
    // Recorded and logged in ticks as asked for, also when the back-end's tones take no time.
    tones_.push_back({frequency_hz, ticks});
    if (options_.tone_log) *options_.tone_log << frequency_hz << ' ' << ticks << '\n';
    return 0;
}

void Platform::message_pause() {
    backend_.pass_time(handed_out(), backend_.message_pause_seconds());
    end_if_signalled();
}

// Gives the back-end the screen for each wait or pause. The generation goes up only when the view
// differs from the one last handed out, so many drawing calls between two waits count as one
// change. A back-end that shows no screen is spared the comparison and the copy.
const ScreenState& Platform::handed_out() {
    if (backend_.shows_screen() && !same_view(screen_, last_handed_out_)) {
        ++screen_.generation;
        last_handed_out_ = screen_;
    }
    return screen_;
}

// Does not return: the exception unwinds the program to whoever catches ProgramEnded.
void Platform::terminate() { throw ProgramEnded{}; }

}  // namespace zadiriz
