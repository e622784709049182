// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp437_font.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>

namespace zadiriz {
namespace {

// Checks the 8 by 8 character font and its mapping to Unicode, using exact bytes for a few glyphs
// and rules of shape for others. A glyph is eight bytes, one per row from the top, with the
// highest bit at the left. The tests are independent of each other and read the same font table;
// ink, the number of set pixels, serves to tell blank, shaded and solid glyphs apart.
int ink(const Glyph8x8& glyph) {
    int count = 0;
    for (const std::uint8_t row : glyph) count += std::popcount(row);
    return count;
}

// Codes below 32 and code 127 must give the symbols shown on screen, not control characters: 1 is
// a face, U+263A. Codes 0 and 32 both give a plain space, but 255 gives the no-break space.
TEST(Cp437Font, CodePoints) {
    const struct {
        std::uint8_t code;
        char32_t point;
    } cases[] = {
        {0, U' '},        {1, U'\u263A'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {29, U'\u2194'},
        {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},      {127, U'\u2302'},
        {128, U'\u00C7'}, {155, U'\u00A2'}, {157, U'\u00A5'}, {158, U'\u20A7'}, {169, U'\u2310'},
        {175, U'\u00BB'}, {176, U'\u2591'}, {196, U'\u2500'}, {201, U'\u2554'}, {219, U'\u2588'},
        {224, U'\u03B1'}, {225, U'\u00DF'}, {240, U'\u2261'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.code), c.point) << int(c.code);
}

TEST(Cp437Font, LetterA) {
    const Glyph8x8 a = {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00};
    EXPECT_EQ(cp437_font()[65], a);
}

TEST(Cp437Font, BlanksAndBlocks) {
    const auto& font = cp437_font();
    for (const int code : {0, 32, 255}) EXPECT_EQ(ink(font[code]), 0) << code;
    const struct {
        int code;
        Glyph8x8 glyph;
    } blocks[] = {
        {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {220, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        {221, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
        {222, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
        {223, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& b : blocks) EXPECT_EQ(font[b.code], b.glyph) << b.code;
    // The three shades must get strictly denser and stay under 64, the ink of a full 8 by 8 cell,
    // so none can pass for a blank or for block 219.
    EXPECT_LT(0, ink(font[176]));
    EXPECT_LT(ink(font[176]), ink(font[177]));
    EXPECT_LT(ink(font[177]), ink(font[178]));
    EXPECT_LT(ink(font[178]), 64);
}

TEST(Cp437Font, LinePiecesMeet) {
    const auto& font = cp437_font();
    const Glyph8x8& across = font[196];
    const Glyph8x8& down = font[179];
    int full_rows = 0;
    for (int row = 0; row < 8; ++row) {
        EXPECT_TRUE(across[row] == 0x00 || across[row] == 0xFF) << row;
        full_rows += across[row] == 0xFF;
        EXPECT_EQ(down[row], down[0]) << row;
        // The cross is exactly the two lines laid over each other, so it joins both without a gap.
        EXPECT_EQ(font[197][row], across[row] | down[row]) << row;
    }
    EXPECT_EQ(full_rows, 1);
    // 217, the lower right corner of a box: the stroke down to the bar, the bar
    // from the left edge to the stroke, nothing below.
    const std::uint8_t left_of_stroke =
        static_cast<std::uint8_t>(0xFF << std::countr_zero(down[0]));
    bool below = false;
    for (int row = 0; row < 8; ++row) {
        const std::uint8_t expected = below                 ? 0x00
                                      : across[row] == 0xFF ? left_of_stroke
                                                            : down[row];
        EXPECT_EQ(font[217][row], expected) << row;
        // Set after the check, so the bar's own row is still compared as the bar and only later
        // rows must be blank.
        below = below || across[row] == 0xFF;
    }
}

TEST(Cp437Font, LeftPointingTriangle) {
    // 17: each row a run of pixels ending in the same column, longest in the middle.
    const Glyph8x8& glyph = cp437_font()[17];
    int widest = 0;
    int widest_row = -1;
    for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = glyph[row];
        if (bits == 0) continue;
        EXPECT_EQ(std::countr_zero(bits), std::countr_zero(glyph[3])) << row;
        // The ink equals the span between the outermost pixels only when the run has no hole: 0x3E
        // spans 5 and has 5, while 0x36 spans 5 but has 4.
        EXPECT_EQ(std::popcount(bits), 8 - std::countl_zero(bits) - std::countr_zero(bits)) << row;
        if (std::popcount(bits) > widest) {
            widest = std::popcount(bits);
            widest_row = row;
        }
    }
    // These bounds keep the rows two above and two below inside the glyph. They also stop an
    // entirely blank glyph, which leaves widest_row at -1.
    ASSERT_GE(widest_row, 2);
    ASSERT_LE(widest_row, 5);
    EXPECT_LT(std::popcount(glyph[widest_row - 2]), widest);
    EXPECT_LT(std::popcount(glyph[widest_row + 2]), widest);
}

TEST(Cp437Font, EveryVisibleCharacterHasItsOwnPicture) {
    // Screen text is read back by its picture, so no two characters may look alike.
    const auto& font = cp437_font();
    std::set<Glyph8x8> seen;
    for (int code = 0; code < 256; ++code) {
        // These three are all blank, so they would fail the ink check and collide with each other.
        if (code == 0 || code == 32 || code == 255) continue;
        EXPECT_NE(ink(font[code]), 0) << code;
        EXPECT_TRUE(seen.insert(font[code]).second) << code;
    }
}

}  // namespace
}  // namespace zadiriz
