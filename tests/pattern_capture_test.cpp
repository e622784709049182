// SPDX-License-Identifier: GPL-2.0-or-later
// The pattern tool and the block tool, end to end through key scripts.
#include "harness.h"
#include "pattern_fixtures.h"

namespace zadiriz::testing {
namespace {

// Three pixels by two; paint_picture leaves out the 0 in the second row, so the picture there
// stays blank.
const std::vector<std::string> shape = {"123", "301"};

TEST(PatternTool, CapturesTheRectangleInEitherCornerOrderAndSavesItsExactBytes) {
    const std::string picture = paint_picture(10, 20, shape);
    // The first selection runs right and down from (10, 20), the second left and up from (12, 21).
    // Both cover the same six pixels and must give the same file.
    const char* selections[] = {"<Alt+S><Right*2><Down><Enter>", "<Alt+S><Left*2><Up><Enter>"};
    const Point anchors[] = {{10, 20}, {12, 21}};
    for (int i = 0; i < 2; ++i) {
        const auto session = run_from_loop(picture + go_to(anchors[i].x, anchors[i].y) +
                                           selections[i] + "<Ctrl+F4>shape<Enter>");
        const std::vector<std::uint8_t> file = session->folder.read("SHAPE.PTN");
        ASSERT_EQ(file.size(), 8000u) << selections[i];
        // 3 by 2 pixels: width 6 bits, 2 rows of one byte each.
        const std::vector<std::uint8_t> head(file.begin(), file.begin() + 6);
        // Numbers are stored low byte first, so 06 00 is 6 and 02 00 is 2. Pixels take two bits
        // each from the high end: 1, 2, 3 pack to 01 10 11 00 = 0x6C, and 3, 0, 1 to 11 00 01 00 =
        // 0xC4.
        EXPECT_EQ(head, (std::vector<std::uint8_t>{0x06, 0x00, 0x02, 0x00, 0x6C, 0xC4}))
            << selections[i];
        EXPECT_TRUE(std::all_of(file.begin() + 6, file.end(), [](auto b) { return b == 0; }));
        const Program& program = session->program;
        EXPECT_EQ((Point{program.cursor.x(), program.cursor.y()}), anchors[i])
            << "back at the anchor";
        EXPECT_TRUE(session->in_command_loop());
        EXPECT_EQ(session->row(25).substr(0, 21), "1.GREEN 2.RED 3.BROWN");
    }
}

TEST(PatternTool, LeavesTheBufferAfterTheNewImageAsItWas) {
    RunOptions options;
    options.files = {{"FULL.PTN", std::vector<std::uint8_t>(8000, 0x55)}};
    const auto session =
        run_from_loop(paint_keys(5, 5, 2) + "<Ctrl+F3>full<Enter>" + go_to(5, 5) + "<Alt+S><Enter>",
                      std::move(options));
    const Patterns& patterns = session->program.patterns;
    // The header is 2 bits of width and 1 row. The pixel under the cursor is captured as 2, giving
    // 2 << 6 = 0x80; with the cursor XORed in it would be 1.
    EXPECT_EQ(pattern_word(patterns, 0), 2);
    EXPECT_EQ(pattern_word(patterns, 1), 1);
    // The one row byte (pixel 2 in the high bits) replaces only the low byte.
    EXPECT_EQ(pattern_word(patterns, 2), 0x5580);
    EXPECT_EQ(pattern_word(patterns, 3), 0x5555);
    EXPECT_EQ(pattern_word(patterns, 3999), 0x5555);
}

TEST(PatternTool, RefusesARectangleWhoseEstimateIsAbove4000) {
    // Left from x 0 wraps to 319: the selection is 320 pixels wide.
    const auto fifty_rows = run_from_loop("<Alt+S><Left><Down*49><Enter>");
    // The estimate multiplies the row bytes by the steps down, one less than the rows: 80 * 49 + 4
    // = 3924 passes. The stored header still holds the true size, 320 * 2 = 640 bits and 50 rows.
    EXPECT_EQ(pattern_word(fifty_rows->program.patterns, 0), 640);
    EXPECT_EQ(pattern_word(fifty_rows->program.patterns, 1), 50);

    const auto fifty_one = run_from_loop("<Alt+S><Left><Down*50><Enter>");
    // One step more gives 80 * 50 + 4 = 4004, so the buffer is left as it was and still starts
    // with 0.
    EXPECT_EQ(pattern_word(fifty_one->program.patterns, 0), 0);
    EXPECT_FALSE(fifty_one->in_command_loop()) << "the selection goes on";
    EXPECT_EQ(fifty_one->row(25), "DEFINE PATTERN           X319 Y 50 | 1");
    EXPECT_EQ(fifty_one->tones().end()[-2].ticks, 10) << "the long tone, then the band's beep";

    // A refusal keeps the selection open, so one step up brings it back to 50 rows and the next
    // Enter captures it.
    const auto shrunk = run_from_loop("<Alt+S><Left><Down*50><Enter><Up><Enter>");
    EXPECT_EQ(pattern_word(shrunk->program.patterns, 1), 50);
    EXPECT_EQ(shrunk->program.cursor.y(), 0);

    // 36 bytes a row times 111 rows, plus 4: exactly 4000 is accepted.
    const auto at_limit = run_from_loop("<Alt+S><Right*141><Down*111><Enter>");
    EXPECT_EQ(pattern_word(at_limit->program.patterns, 0), 284);
    // One row more makes 36 * 112 + 4 = 4036.
    const auto past_limit = run_from_loop("<Alt+S><Right*141><Down*112><Enter>");
    EXPECT_EQ(pattern_word(past_limit->program.patterns, 0), 0);

    // One pixel wide: the estimate is 4 whatever the height.
    const auto column = run_from_loop("<Alt+S><Up><Enter>");
    // Up from y 0 wraps to 191, which selects all 192 rows of the drawing area.
    EXPECT_EQ(pattern_word(column->program.patterns, 0), 2);
    EXPECT_EQ(pattern_word(column->program.patterns, 1), 192);
}

TEST(PatternTool, EscCapturesNothingAndReturnsToTheAnchor) {
    const auto session = run_from_loop("<Right*3><Alt+S><Right*4><Down*2><Esc>");
    const Program& program = session->program;
    EXPECT_EQ(pattern_word(program.patterns, 0), 0);
    EXPECT_EQ(program.cursor.position(), (Point{3, 0}));
    EXPECT_EQ(session->pixel(3, 0), 3) << "the cursor shows at the anchor";
    EXPECT_EQ(session->pixel(7, 2), 0) << "and nowhere else";
}

TEST(PatternCommands, EachPausesOnItsMessageWhereTheBandShowsIt) {
    RunOptions options;
    // The header reads 0x0280 = 640 bits, the full screen width, so a paste from x 1 cannot fit.
    options.files = {{"BIG.PTN", {0x80, 0x02, 0x02, 0x00}}};  // 320 by 2 pixels
    const std::pair<const char*, const char*> cases[] = {
        {"<Alt+S><Enter>", "PATTERN HAS BEEN SET!    X  0 Y  0 | 1"},
        {"<Alt+S><Left><Down*50><Enter>", "PATTERN TOO LARGE!       X319 Y 50 | 1"},
        {"<Ctrl+F7><Enter>", "BLOCK HAS BEEN SET!!     X  0 Y  0 | 1"},
        {"<Ctrl+F3>big<Enter><Right><Alt+P>", "NOT ENOUGH ROOM FOR PATTERN TO FIT!!"},
        {"<Ctrl+F3>nosuch<Enter>", "PATTERN NOT FOUND!"},
    };
    for (const auto& [keys, message] : cases) {
        const auto session = run_from_loop(keys, options);
        ASSERT_EQ(session->messages().size(), 1u) << keys;
        EXPECT_EQ(session->messages()[0], message) << keys;
    }
}

TEST(BlockTool, SetsTheSameBlockFromEitherCornerAndLeavesTheCursorOpposite) {
    const char* scripts[] = {"<Right*10><Down*20><Ctrl+F7><Right*100><Down*50><Enter>",
                             "<Right*110><Down*20><Ctrl+F7><Left*100><Down*50><Enter>",
                             "<Right*110><Down*70><Ctrl+F7><Left*100><Up*50><Enter>"};
    for (const char* script : scripts) {
        const auto session = run_from_loop(script);
        const Program& program = session->program;
        EXPECT_EQ(program.patterns.block().left, 10) << script;
        EXPECT_EQ(program.patterns.block().top, 20) << script;
        EXPECT_EQ(program.patterns.block().right, 110) << script;
        EXPECT_EQ(program.patterns.block().bottom, 70) << script;
        // Width and height are differences between the edges, 110 - 10 = 100, not the 101 pixels
        // the block spans.
        EXPECT_EQ(program.patterns.block().width, 100) << script;
        EXPECT_EQ(program.patterns.block().height, 50) << script;
        EXPECT_TRUE(session->in_command_loop());
        // The outline is gone: only the cursor shows in the drawing area.
        int shown = 0;
        // Rows below drawing_area_bottom are left out, since the band's text has lit pixels of its
        // own.
        for (int y = 0; y <= drawing_area_bottom; ++y)
            for (int x = 0; x < screen_width; ++x) shown += session->pixel(x, y) != 0;
        EXPECT_EQ(shown, 1) << script;
        EXPECT_EQ(session->pixel(program.cursor.x(), program.cursor.y()), 3) << script;
    }
}

TEST(BlockTool, ShowsTheOutlineWhileItRunsAndEscKeepsTheOldBlock) {
    const auto running = run_from_loop("<Ctrl+F7><Right*3><Down*2>");
    // The cursor stands on the corner (3, 2), which must still read 3; a cursor XORed onto the
    // outline would turn it to 0.
    EXPECT_TRUE(pixels_match(*running, 0, 0, {"3333", "3..3", "3333"}));
    EXPECT_EQ(running->row(25), "DEFINE BLOCK             X  3 Y  2 | 1");

    const std::string first_block = block_keys(5, 5, 8, 9);
    // Both runs end with the cursor at x 8 + 20 = 28. Unlike the pattern tool, Esc here does not
    // return to the anchor, so the plain run can serve as the reference.
    const auto before = run_from_loop(first_block + "<Right*20>");
    const auto escaped = run_from_loop(first_block + "<Ctrl+F7><Right*20><Esc>");
    const Program& program = escaped->program;
    EXPECT_EQ(program.patterns.block().left, 5);
    EXPECT_EQ(program.patterns.block().width, 3);
    EXPECT_EQ(program.patterns.block().height, 4);
    EXPECT_EQ(program.cursor.x(), 28) << "the cursor stays where it was moved";
    EXPECT_TRUE(same_pixels(before->screen().video, escaped->screen().video));
}

}  // namespace
}  // namespace zadiriz::testing
