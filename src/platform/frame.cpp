// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame.h"

#include "platform/cp437_font.h"

namespace zadiriz {

namespace {

// Draws the screen state into the caller's frame, one byte a pixel, with render_frame choosing the
// renderer by mode. Each renderer sets the size, pixel shape, palette and every pixel, so nothing
// of an earlier picture remains in a reused frame. Graphics pixels hold the values 0 to 3 and get
// their colours through the palette, while text pixels hold adapter colour numbers directly.
void render_graphics(const ScreenState& screen, IndexedFrame& frame) {
    frame.width = screen_width;
    frame.height = screen_height;
    frame.pixel_width = 5;
    frame.pixel_height = 6;
    frame.palette.resize(4);
    for (int value = 0; value < 4; ++value)
        frame.palette[value] = adapter_colours[shown_colour(screen, value)];
    frame.pixels.resize(screen_width * screen_height);
    std::uint8_t* out = frame.pixels.data();
    for (int y = 0; y < screen_height; ++y) {
        const std::uint8_t* row = screen.video.data() + video_offset(0, y);
        for (int byte = 0; byte < bytes_per_row; ++byte) {
            // The leftmost pixel is in the top two bits: 0xE4 is 11 10 01 00 and gives 3, 2, 1, 0.
            const std::uint8_t bits = row[byte];
            *out++ = bits >> 6;
            *out++ = (bits >> 4) & 3;
            *out++ = (bits >> 2) & 3;
            *out++ = bits & 3;
        }
    }
}

void render_text(const ScreenState& screen, BlinkPhase blink, IndexedFrame& frame) {
    constexpr int width = text_columns * 8;
    constexpr int height = text_rows * 8;
    frame.width = width;
    frame.height = height;
    frame.pixel_width = 5;
    frame.pixel_height = 12;
    frame.palette.assign(adapter_colours.begin(), adapter_colours.end());
    frame.pixels.resize(width * height);
    const auto& font = cp437_font();
    for (int row = 0; row < text_rows; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            const TextCell& cell = screen.text[row * text_columns + column];
            const std::uint8_t foreground = cell.attribute & 15;
            // Bit 7 is the blink flag, which leaves three bits for the background. Attribute 0x9E
            // is foreground 14 on background 1, blinking.
            const std::uint8_t background = (cell.attribute >> 4) & 7;
            const bool hidden = (cell.attribute & 0x80) && !blink.text_visible;
            // The cursor's row and column count from 1, the loops from 0.
            const bool cursor_here = screen.mode == ScreenMode::text &&
                                     screen.text_cursor_visible && blink.cursor_visible &&
                                     screen.row == row + 1 && screen.column == column + 1;
            const Glyph8x8& glyph = font[cell.character];
            for (int dy = 0; dy < 8; ++dy) {
                std::uint8_t bits = hidden ? 0 : glyph[dy];
                // The cursor fills the two bottom lines of the cell in the foreground colour. It
                // comes after the blink test, so it shows even over a character that is blinked
                // off.
                if (cursor_here && dy >= 6) bits = 0xFF;
                // With a width of 640, row 1, column 2 and dy 3 start at (8 + 3) * 640 + 16 =
                // 7056.
                std::uint8_t* out = frame.pixels.data() + (row * 8 + dy) * width + column * 8;
                for (int dx = 0; dx < 8; ++dx)
                    out[dx] = (bits >> (7 - dx)) & 1 ? foreground : background;
            }
        }
    }
}

}  // namespace

void render_frame(const ScreenState& screen, BlinkPhase blink, IndexedFrame& frame) {
    if (screen.mode == ScreenMode::graphics)
        render_graphics(screen, frame);
    else
        render_text(screen, blink, frame);
}

}  // namespace zadiriz
