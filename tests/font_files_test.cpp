// SPDX-License-Identifier: GPL-2.0-or-later
// The eight font files shipped in data/: each must load, and each glyph must
// be a string the interpreter accepts that draws the same wherever an earlier
// string left the scale and angle, laid out around the cursor the way the
// text tool expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formats/draw_language.h"
#include "formats/font_format.h"
#include "platform/video_memory.h"

namespace zadiriz::testing {
namespace {

constexpr int pen_x = 160;
constexpr int pen_y = 100;

std::vector<std::uint8_t> font_bytes(int number) {
    const std::filesystem::path path = std::filesystem::path(ZADIRIZ_SOURCE_DATA_DIR) /
                                       ("ZIDO-" + std::to_string(number) + ".FNT");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Ink {
    int failure = 0;
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // relative to the pen
    VideoMemory video{};
    DrawState end;
};

// Runs the strings one after the other from the pen, on an empty screen.
Ink run_glyph(const std::vector<std::string>& strings, DrawState state) {
    Ink ink;
    state.pen_x = pen_x;
    state.pen_y = pen_y;
    state.pen_colour = 3;
    for (const std::string& s : strings) {
        ink.failure = run_draw_commands(ink.video, state, s);
        if (ink.failure != 0) break;
    }
    ink.end = state;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            if (read_pixel(ink.video, x, y) == 0) continue;
            const int dx = x - pen_x, dy = y - pen_y;
            if (ink.count++ == 0) {
                ink.left = ink.right = dx;
                ink.top = ink.bottom = dy;
            }
            ink.left = std::min(ink.left, dx);
            ink.right = std::max(ink.right, dx);
            ink.top = std::min(ink.top, dy);
            ink.bottom = std::max(ink.bottom, dy);
        }
    return ink;
}

class FontFile : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        bytes = font_bytes(GetParam());
        ASSERT_FALSE(bytes.empty()) << "ZIDO-" << GetParam() << ".FNT missing";
        const FontReadResult result = read_font(bytes, glyphs, advances);
        ASSERT_EQ(result.failure, 0) << "stopped at record " << result.entry;
    }
    std::string font_number() const { return std::to_string(GetParam()); }
    // The strings the text tool runs for an entry: its part first in font 7.
    std::vector<std::string> strings_of(int index) const {
        std::vector<std::string> out;
        const int part = composite_part(font_number(), index);
        if (part >= 0) out.push_back(glyphs[static_cast<std::size_t>(part)]);
        out.push_back(glyphs[static_cast<std::size_t>(index)]);
        return out;
    }

    std::vector<std::uint8_t> bytes;
    GlyphTable glyphs;
    AdvanceTable advances{};
};

TEST_P(FontFile, HoldsExactly101RecordsOfShortQuotedStrings) {
    // The reader cuts a longer text to 255 characters, so look at the file itself.
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int records = 0;
    while (std::getline(lines, line)) {
        ++records;
        const auto open = line.find('"');
        ASSERT_NE(open, std::string::npos) << "record " << records;
        ASSERT_EQ(line.back(), '"') << "record " << records;
        EXPECT_LE(line.size() - open - 2, max_text_item) << "record " << records;
    }
    EXPECT_EQ(records, glyph_count);
}

TEST_P(FontFile, EveryGlyphDrawsTheSameWhateverTheStringBeforeLeft) {
    DrawState leftover;
    leftover.scale = 7;
    leftover.angle = 3;
    for (int index = 0; index < glyph_count; ++index) {
        SCOPED_TRACE("entry " + std::to_string(index));
        ASSERT_FALSE(glyphs[static_cast<std::size_t>(index)].empty());
        const Ink fresh = run_glyph(strings_of(index), DrawState{});
        const Ink after = run_glyph(strings_of(index), leftover);
        ASSERT_EQ(fresh.failure, 0) << glyphs[static_cast<std::size_t>(index)];
        ASSERT_EQ(after.failure, 0);
        EXPECT_EQ(fresh.video, after.video);
        EXPECT_EQ(after.end.scale, 4);
        EXPECT_EQ(after.end.angle, 0);
        // Glyphs stay near the cursor; none reaches a screen edge from the middle.
        EXPECT_GE(fresh.left, -40);
        EXPECT_LE(fresh.right, 40);
        EXPECT_GE(fresh.top, -40);
        EXPECT_LE(fresh.bottom, 40);
    }
}

TEST_P(FontFile, BlankMovesOnWithoutInkAndEveryCharacterHasInk) {
    const Ink blank = run_glyph(strings_of(0), DrawState{});
    EXPECT_EQ(blank.count, 0);
    EXPECT_GT(advances[0], 0);
    for (int index = 1; index < glyph_count; ++index) {
        SCOPED_TRACE("entry " + std::to_string(index));
        EXPECT_GT(run_glyph(strings_of(index), DrawState{}).count, 0);
        EXPECT_GT(advances[static_cast<std::size_t>(index)], 0);
    }
}

// The cursor is the start of the baseline: "H" stands on the cursor row and
// begins at the cursor column (turned a quarter in fonts 2 and 3), and ends
// by the next cursor position, so fonts of any size line up on a line.
TEST_P(FontFile, CapitalHStandsOnTheCursor) {
    const int h = 'H' - 32;
    const Ink ink = run_glyph(strings_of(h), DrawState{});
    const int advance = advances[static_cast<std::size_t>(h)];
    switch (GetParam()) {
        case 2:  // writing downwards, tops to the right
            EXPECT_EQ(ink.left, 0);
            EXPECT_GE(ink.top, 0);
            EXPECT_LT(ink.bottom, advance);
            EXPECT_GT(ink.right, ink.bottom - ink.top);
            break;
        case 3:  // writing upwards, tops to the left
            EXPECT_EQ(ink.right, 0);
            EXPECT_LE(ink.bottom, 0);
            EXPECT_GT(ink.top, -advance);
            EXPECT_GT(ink.right - ink.left, ink.bottom - ink.top);
            break;
        default:
            EXPECT_EQ(ink.bottom, 0);
            EXPECT_GE(ink.left, 0);
            // The script's joining stroke and the italic's slant reach the
            // next cursor column; upright letters end before it.
            if (GetParam() == 5 || GetParam() == 8)
                EXPECT_LE(ink.right, advance);
            else
                EXPECT_LT(ink.right, advance);
            EXPECT_GT(ink.bottom - ink.top, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, FontFile, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& font) {
                             return "ZIDO_" + std::to_string(font.param);
                         });

}  // namespace
}  // namespace zadiriz::testing
