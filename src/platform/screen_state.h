// SPDX-License-Identifier: GPL-2.0-or-later
// What the emulated machine shows: the display memory, the 80 by 25 text
// screen, the colours and the text position. Back-ends only look at this;
// the platform is the only one that changes it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/video_memory.h"

namespace zadiriz {

enum class ScreenMode { text, graphics };

inline constexpr int text_rows = 25;
inline constexpr int text_columns = 80;
inline constexpr int graphics_text_columns = 40;

struct TextCell {
    std::uint8_t character = ' ';
    // Low nibble foreground, bits 4-6 background, bit 7 blinking.
    std::uint8_t attribute = 0x07;
};

struct ScreenState {
    ScreenMode mode = ScreenMode::text;
    VideoMemory video{};
    std::array<TextCell, text_rows * text_columns> text{};
    // Graphics screen: pixel value 0 shows background_colour (also the border).
    int background_colour = 0;
    int palette = 0;
    // Text screen colours used by text written from now on.
    int text_foreground = 7;  // 0..31, 16 and up blinking
    int text_background = 0;  // 0..7
    int border_colour = 0;    // 0..15
    // The shared text position, 1-based, and whether the text cursor shows.
    int row = 1;
    int column = 1;
    bool text_cursor_visible = false;
    // Moves whenever the screen differs from the one the platform last
    // handed a back-end, so a back-end redraws only when it moved. The
    // platform sets it by comparing at that seam, so no change is missed.
    std::uint64_t generation = 0;

    int columns() const { return mode == ScreenMode::text ? text_columns : graphics_text_columns; }
    TextCell& cell(int row_1, int column_1) {
        return text[(row_1 - 1) * text_columns + (column_1 - 1)];
    }
    const TextCell& cell(int row_1, int column_1) const {
        return text[(row_1 - 1) * text_columns + (column_1 - 1)];
    }
};

// Whether two screens look alike in every respect but their generation.
inline bool same_view(const ScreenState& a, const ScreenState& b) {
    return a.mode == b.mode && a.background_colour == b.background_colour &&
           a.palette == b.palette && a.text_foreground == b.text_foreground &&
           a.text_background == b.text_background && a.border_colour == b.border_colour &&
           a.row == b.row && a.column == b.column &&
           a.text_cursor_visible == b.text_cursor_visible && a.video == b.video &&
           std::equal(a.text.begin(), a.text.end(), b.text.begin(),
                      [](const TextCell& x, const TextCell& y) {
                          return x.character == y.character && x.attribute == y.attribute;
                      });
}

// The sixteen colours of the colour adapter as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> adapter_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Adapter colour shown for pixel value 0..3 under the screen's palette.
inline int shown_colour(const ScreenState& screen, int pixel_value) {
    if (pixel_value == 0) return screen.background_colour & 15;
    return screen.palette == 0 ? 2 * pixel_value : 2 * pixel_value + 1;
}

}  // namespace zadiriz
