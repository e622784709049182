// SPDX-License-Identifier: GPL-2.0-or-later
// Stamping the pattern with AND, OR and XOR, and the stamps that are refused.
#include "harness.h"
#include "pattern_fixtures.h"

namespace zadiriz::testing {
namespace {

// A 2 by 2 picture at (100, 50) and a pattern file to stamp on it.
const std::vector<std::string> picture = {"12", "33"};
// With the picture this gives the pixel pairs 1 and 0, 2 and 3, 3 and 1, 3 and 2, for which AND,
// OR and XOR all have different results.
const std::vector<std::string> pattern = {"03", "12"};

// Builds the picture, loads P.PTN and puts the cursor on the picture's top-left pixel, which is
// where a stamp is anchored. The run needs the options from with_pattern, or the load finds no
// file.
std::string stamp_setup() {
    return paint_picture(100, 50, picture) + "<Ctrl+F3>p<Enter>" + go_to(100, 50);
}

// Takes raw bytes rather than rows of pixels, so that a test can also supply a header that does
// not match its data.
RunOptions with_pattern(std::vector<std::uint8_t> file) {
    RunOptions options;
    options.files = {{"P.PTN", std::move(file)}};
    return options;
}

TEST(PatternStamp, CombinesEveryPixelAsItsKeySays) {
    struct Case {
        const char* keys;
        std::vector<std::string> expected;
    };
    // Worked through for the four pairs, AND gives 0 2 1 2, OR gives 1 3 3 3 and XOR gives 1 1 2
    // 1. AND and OR ask for confirmation, with Enter alone meaning yes and n or Esc restoring the
    // picture; XOR asks nothing, and a second one undoes it.
    const Case cases[] = {
        {"<Alt+I>y<Enter>", {"02", "12"}}, {"<Alt+I><Enter>", {"02", "12"}},
        {"<Alt+I>n<Enter>", picture},      {"<Alt+O>Y<Enter>", {"13", "33"}},
        {"<Alt+O><Esc>", picture},         {"<Alt+P>", {"11", "21"}},
        {"<Alt+P><Alt+P>", picture},
    };
    // The closing Ctrl+End takes the cursor to (319, 191), away from the picture, where it would
    // otherwise invert one of the four pixels being compared.
    for (const Case& c : cases) {
        const auto session = run_from_loop(stamp_setup() + c.keys + "<Ctrl+End>",
                                           with_pattern(pattern_file(pattern)));
        EXPECT_TRUE(pixels_match(*session, 100, 50, c.expected)) << c.keys;
        EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X319 Y191 | 1") << c.keys;
        EXPECT_TRUE(session->in_command_loop());
    }
}

TEST(PatternStamp, ConfirmationShowsTheStampWithTheCursorHidden) {
    // No answer is given, so the run stops at the question with the OR result already drawn.
    const auto asking =
        run_from_loop(stamp_setup() + "<Alt+O>", with_pattern(pattern_file(pattern)));
    EXPECT_EQ(asking->row(25), "PATTERN OK  (Y/N)");
    EXPECT_TRUE(pixels_match(*asking, 100, 50, {"13", "33"})) << "no cursor over the stamp";
}

TEST(PatternStamp, XorTwiceLeavesThePictureAsItWas) {
    const auto before = run_from_loop(stamp_setup(), with_pattern(pattern_file(pattern)));
    // Combining with the same pattern a second time cancels the first, as in 2 XOR 3 XOR 3 = 2.
    // The cursor stands at the same place in both runs.
    const auto twice =
        run_from_loop(stamp_setup() + "<Alt+P><Alt+P>", with_pattern(pattern_file(pattern)));
    EXPECT_TRUE(same_pixels(before->screen().video, twice->screen().video));
    EXPECT_EQ(twice->tones().back().ticks, 1) << "each XOR stamp ends with a click";
}

// A stamp that is refused leaves the screen unchanged, shows the cursor
// again and ends with the failure's message, the legend, the readout and a
// click.
void expect_refused(const std::string& setup, RunOptions (*options)()) {
    // The options come from a function, so both runs with a key start from a fresh set with its
    // own pattern file.
    for (const char* key : {"<Alt+I>", "<Alt+O>", "<Alt+P>"}) {
        const auto before = run_from_loop(setup, options());
        const auto after = run_from_loop(setup + key, options());
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << key;
        const auto& tones = after->tones();
        // Three tones must exist before the last three are indexed.
        ASSERT_GE(tones.size(), 3u);
        EXPECT_EQ(tones.end()[-3].ticks, 5) << key << ": the message's beep";
        EXPECT_EQ(tones.end()[-2].ticks, 5) << key << ": the band's beep";
        EXPECT_EQ(tones.end()[-1].ticks, 1) << key << ": the click";
        EXPECT_TRUE(after->in_command_loop());
    }
}

TEST(PatternStamp, APatternThatWouldStickOutOfTheScreenIsRefused) {
    // Left from x 0 wraps to 319, where the second column of the pattern would lie off the screen.
    expect_refused("<Ctrl+F3>p<Enter><Left>", [] { return with_pattern(pattern_file(pattern)); });
}

TEST(PatternStamp, AHeaderPromisingMoreThanTheBufferHoldsIsRefused) {
    // 320 by 100 pixels would fit on the screen but needs 8004 bytes.
    expect_refused("<Ctrl+F3>p<Enter>", [] { return with_pattern({0x80, 0x02, 100, 0x00}); });
    // A negative width.
    expect_refused("<Ctrl+F3>p<Enter>", [] {
        // Read as a signed word, 0xFFFE is -2.
        return with_pattern({0xFE, 0xFF, 5, 0x00, 0xFF, 0xFF});
    });
}

TEST(PatternStamp, TheStatusBandCountsAsScreen) {
    // Ten rows starting at row 190 end at 199, the last row of the screen, so the stamp is
    // accepted.
    const auto fits = run_from_loop("<Ctrl+F3>p<Enter>" + go_to(0, 190) + "<Alt+P>",
                                    with_pattern(pattern_file(std::vector<std::string>(10, "3"))));
    // The comparison starts one row down because the cursor stands on (0, 190) and would invert
    // the stamped pixel.
    EXPECT_TRUE(pixels_match(*fits, 0, 191, std::vector<std::string>(9, "3")));
    // An eleventh row would fall on row 200, just below the screen.
    expect_refused("<Ctrl+F3>p<Enter>" + go_to(0, 190),
                   [] { return with_pattern(pattern_file(std::vector<std::string>(11, "3"))); });
}

TEST(PatternStamp, AnEmptyBufferStampsNothingAndClicks) {
    for (const char* key : {"<Alt+I>", "<Alt+O>", "<Alt+P>"}) {
        const auto before = run_from_loop("<Right*5>");
        const auto after = run_from_loop(std::string("<Right*5>") + key);
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << key;
        // The one additional tone is the click, so there was neither a message nor a question.
        ASSERT_EQ(after->tones().size(), before->tones().size() + 1) << key;
        EXPECT_EQ(after->tones().back().ticks, 1) << key;
    }
}

}  // namespace
}  // namespace zadiriz::testing
