// SPDX-License-Identifier: GPL-2.0-or-later
// Characters on the graphics screen, checked against drawing each glyph
// pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437_font.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace zadiriz {
namespace {

// The obvious way: every pixel of the 8 by 8 cell set on its own, colour 3
// for the glyph's bits and 0 for the rest.
void reference_character(VideoMemory& video, int row, int column, std::uint8_t character) {
    const Glyph8x8& glyph = cp437_font()[character];
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            set_pixel(video, 8 * (column - 1) + dx, 8 * (row - 1) + dy,
                      (glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1 ? 3 : 0);
}

// Names the first byte where the two memories differ.
::testing::AssertionResult same_video(const VideoMemory& actual, const VideoMemory& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int{actual[i]} << ", expected " << int{expected[i]};
    return ::testing::AssertionSuccess();
}

TEST(GraphicsText, EveryCharacterInEveryCornerMatchesThePixelByPixelGlyph) {
    HeadlessBackend backend{{}};
    Drives drives;
    Platform platform{backend, drives, {}};
    platform.set_graphics_mode();
    // Something under the text, so that a cell that keeps an old pixel shows.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(video_memory_size);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    platform.write_video(0, noise);
    VideoMemory expected = platform.video();

    const std::pair<int, int> cells[] = {{1, 1}, {1, 40}, {25, 1}, {25, 40}, {13, 20}, {2, 7}};
    for (int character = 0; character < 256; ++character) {
        if (character == chars::cursor_left) continue;
        for (const auto& [row, column] : cells) {
            platform.locate(row, column);
            platform.print(std::string(1, static_cast<char>(character)));
            reference_character(expected, row, column, static_cast<std::uint8_t>(character));
            ASSERT_TRUE(same_video(platform.video(), expected))
                << "character " << character << " at row " << row << ", column " << column;
        }
    }
}

TEST(GraphicsText, ANewLineOnTheLastRowMovesEveryPixelUpOneCell) {
    HeadlessBackend backend{{}};
    Drives drives;
    Platform platform{backend, drives, {}};
    platform.set_graphics_mode();
    std::mt19937 random(11);
    std::vector<std::uint8_t> noise(video_memory_size);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    platform.write_video(0, noise);
    VideoMemory expected{};
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            set_pixel(expected, x, y,
                      y + 8 < screen_height ? read_pixel(platform.video(), x, y + 8) : 0);
    // The bytes never shown stay as they were.
    for (const int gap : {8000, 16192})
        std::copy_n(platform.video().begin() + gap, 192, expected.begin() + gap);

    platform.locate(25, 1);
    platform.new_line();
    EXPECT_TRUE(same_video(platform.video(), expected));
}

}  // namespace
}  // namespace zadiriz
