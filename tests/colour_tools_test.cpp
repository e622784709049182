// SPDX-License-Identifier: GPL-2.0-or-later
// The colour change in the block and the two inversions.
#include "harness.h"
#include "pattern_fixtures.h"

namespace zadiriz::testing {
namespace {

// Colours at (10, 10) to (12, 11) with the block set on them; the cursor is
// then moved away to (319, 191).
const std::string picture = paint_picture(10, 10, {"120", "003"}) + block_keys(10, 10, 12, 11);
const std::string away = "<Ctrl+End>";
// The whole of row 25 once a tool has finished or been left and `away` has parked the cursor.
// Comparing the full row shows that nothing of a prompt is left behind.
const std::string band = "1.GREEN 2.RED 3.BROWN    X319 Y191 | 1";

TEST(ColourChange, ChangesExactlyTheChosenColourInsideTheBlock) {
    struct Case {
        const char* answers;
        std::vector<std::string> expected;
    };
    // The block holds 120 over 003. Changing 0 to 3 gives 123 over 333. An empty answer counts as
    // 0 at either question: <Enter> then 1 turns each 0 into 1 (121 over 113), and 3 then <Enter>
    // turns the 3 into 0. Esc at the first or the second question leaves the pixels as they were.
    const Case cases[] = {
        {"0<Enter>3<Enter>", {".....", ".123.", ".333.", "....."}},
        {"<Enter>1<Enter>", {".....", ".121.", ".113.", "....."}},
        {"3<Enter><Enter>", {".....", ".120.", ".000.", "....."}},
        {"2<Enter>2<Enter>", {".....", ".120.", ".003.", "....."}},
        {"<Esc>", {".....", ".120.", ".003.", "....."}},
        {"0<Enter><Esc>", {".....", ".120.", ".003.", "....."}},
    };
    for (const Case& c : cases) {
        const auto session = run_from_loop(picture + "<Ctrl+F5>" + c.answers + away);
        EXPECT_TRUE(pixels_match(*session, 9, 9, c.expected)) << c.answers;
        EXPECT_EQ(session->row(25), band) << c.answers;
    }
    // The 2 has no <Enter> after it, so the script ends inside the second question and the row
    // shows the prompt as far as it was typed.
    const auto asking = run_from_loop(picture + "<Ctrl+F5>1<Enter>2");
    EXPECT_EQ(asking->row(25), "CHANGE FROM 1 TO 2");
}

TEST(ColourChange, WithoutABlockOnlyThePixelAtTheOriginCanChange) {
    // The cursor stands at (1, 0) when the tool runs, so a change at (0, 0) shows that the tool
    // does not follow the cursor.
    const auto session = run_from_loop("<Right><Ctrl+F5>0<Enter>2<Enter>" + away);
    EXPECT_TRUE(pixels_match(*session, 0, 0, {"20", "00"}));
    const auto inverted = run_from_loop("<Right><Ctrl+F9>" + away);
    EXPECT_TRUE(pixels_match(*inverted, 0, 0, {"30", "00"}));
}

TEST(Inversion, TheBlockInvertsAloneAndTwiceGivesThePictureBack) {
    const auto before = run_from_loop(picture + away);
    const auto once = run_from_loop(picture + "<Ctrl+F9>" + away);
    EXPECT_TRUE(pixels_match(*once, 9, 9, {".....", ".213.", ".330.", "....."}));
    // Only the six block pixels are taken over from the inverted run. Any other pixel that differs
    // between the two runs fails the comparison.
    VideoMemory expected = before->screen().video;
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 12; ++x) set_pixel(expected, x, y, once->pixel(x, y));
    EXPECT_TRUE(same_pixels(expected, once->screen().video)) << "nothing outside the block";
    EXPECT_EQ(once->tones().back().ticks, 1);

    const auto twice = run_from_loop(picture + "<Ctrl+F9><Ctrl+F9>" + away);
    EXPECT_TRUE(same_pixels(before->screen().video, twice->screen().video));
}

TEST(Inversion, TheDrawingAreaInvertsWithoutTheStatusBandAndTwiceGivesItBack) {
    const auto before = run_from_loop(picture + away);
    // `away` comes before the inversion here, so both runs have the cursor at the same place and
    // each pixel can be compared with its own old value.
    const auto once = run_from_loop(picture + away + "<Ctrl+F10>");
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            const int old = before->pixel(x, y);
            // The cursor shows inverted too: 3 - v is v XOR 3.
            const int want = y <= drawing_area_bottom ? 3 - old : old;
            ASSERT_EQ(once->pixel(x, y), want) << "at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(once->tones().back().ticks, 1);
    const auto twice = run_from_loop(picture + away + "<Ctrl+F10><Ctrl+F10>");
    EXPECT_TRUE(same_pixels(before->screen().video, twice->screen().video));
}

}  // namespace
}  // namespace zadiriz::testing
