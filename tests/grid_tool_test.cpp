// SPDX-License-Identifier: GPL-2.0-or-later
// The grid inside the block.
#include <set>

#include "harness.h"
#include "pattern_fixtures.h"

namespace zadiriz::testing {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Both ends are included, so x1 = 10 and x2 = 110 give 101 pixels. Where a row crosses a column,
// the set keeps the shared point once.
void add_row(PixelSet& pixels, int y, int x1, int x2) {
    for (int x = x1; x <= x2; ++x) pixels.insert({x, y});
}
void add_column(PixelSet& pixels, int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) pixels.insert({x, y});
}

// The drawing area holds colour 2 exactly at `expected` and 0 elsewhere; the
// cursor has been moved to (319, 191), away from the grid.
::testing::AssertionResult grid_is(const Session& session, const PixelSet& expected) {
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < screen_width; ++x) {
            // The cursor is drawn into the same video memory, so its own pixel would count as a
            // stray one.
            if (x == 319 && y == 191) continue;
            const int want = expected.count({x, y}) ? 2 : 0;
            if (session.pixel(x, y) != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << session.pixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

const std::string block = block_keys(10, 20, 110, 70);

// Ctrl+End comes after the answers, to take the cursor off the grid before the screen is compared.
std::string grid(const std::string& answers) {
    return block + "<Ctrl+F8>2<Enter>" + answers + "<Ctrl+End>";
}

TEST(Grid, RulesTheThreeModesOnTheBlock) {
    PixelSet horizontal, vertical, both;
    // Lines start at the block's top left corner and repeat every 30 pixels inside it: rows 20 and
    // 50, as 80 is past 70; columns 10, 40, 70 and 100, as 130 is past 110.
    for (const int y : {20, 50}) add_row(horizontal, y, 10, 110);
    for (const int x : {10, 40, 70, 100}) add_column(vertical, x, 20, 70);
    // With both directions the lines stop at the last crossing, (100, 50), so no stubs run on to
    // the block's right or bottom edge.
    for (const int y : {20, 50}) add_row(both, y, 10, 100);
    for (const int x : {10, 40, 70, 100}) add_column(both, x, 20, 50);
    // Empty answers stand for H and for yes, and the mode letter counts in either case.
    const std::pair<const char*, const PixelSet*> cases[] = {
        {"30<Enter>h<Enter>y<Enter>", &horizontal},
        {"30<Enter><Enter><Enter>", &horizontal},
        {"30<Enter>V<Enter>y<Enter>", &vertical},
        {"30<Enter>b<Enter>y<Enter>", &both}};
    for (const auto& [answers, expected] : cases) {
        const auto session = run_from_loop(grid(answers));
        EXPECT_TRUE(grid_is(*session, *expected)) << answers;
        EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X319 Y191 | 1") << answers;
    }
}

TEST(Grid, SpacingOneFillsTheBlockAndALargeSpacingInBothLeavesOnePixel) {
    PixelSet filled;
    for (int y = 20; y <= 70; ++y) add_row(filled, y, 10, 110);
    EXPECT_TRUE(grid_is(*run_from_loop(grid("1<Enter>H<Enter>y<Enter>")), filled));
    EXPECT_TRUE(grid_is(*run_from_loop(grid("1<Enter>B<Enter>y<Enter>")), filled));
    // This block is 31 by 11 pixels, so spacing 99 leaves one row and one column, each cut back to
    // their single crossing at (10, 20).
    const auto small = run_from_loop(block_keys(10, 20, 40, 30) +
                                     "<Ctrl+F8>2<Enter>99<Enter>B<Enter>y<Enter>" + "<Ctrl+End>");
    EXPECT_TRUE(grid_is(*small, {{10, 20}}));
}

TEST(Grid, RefusesBadAnswersAndLeavesThePictureOnNoOrEsc) {
    // The script ends right after the refused answer, so row 25 still shows the question. An empty
    // spacing is refused, unlike an empty mode.
    const std::pair<const char*, const char*> refused[] = {
        {"0<Enter>", "GRID SPACE (1 to 99)"},
        {"-5<Enter>", "GRID SPACE (1 to 99)"},
        {"<Enter>", "GRID SPACE (1 to 99)"},
        {"30<Enter>x<Enter>", "GRID (H)orz. (V)ert. (B)oth"}};
    for (const auto& [answers, band] : refused) {
        const auto session = run_from_loop(block + "<Ctrl+F8>2<Enter>" + answers);
        EXPECT_EQ(session->row(25), band) << answers;
    }
    // No at the last question, then Esc at each of the three; the empty set means no grid pixel
    // was drawn.
    for (const char* answers :
         {"30<Enter>H<Enter>n<Enter>", "30<Enter>H<Enter><Esc>", "30<Enter><Esc>", "<Esc>"}) {
        const auto session = run_from_loop(grid(answers));
        EXPECT_TRUE(grid_is(*session, {})) << answers;
        EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X319 Y191 | 1") << answers;
    }
}

}  // namespace
}  // namespace zadiriz::testing
