// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+Z and Ctrl+Y in the command loop, through key scripts: a change
// undone leaves the picture of a run that never made it, a change redone
// the picture of a run that made it once.
#include "formats/picture_format.h"
#include "harness.h"
#include "interaction/picture_history.h"

namespace zadiriz::testing {
namespace {

constexpr int drawing_rows = drawing_area_bottom + 1;
constexpr int undo_beep_hz = 870;

// Both runs end with the cursor on the same pixel, so the pictures can be
// compared whole.
const std::string park_cursor = "<Ctrl+Home>";

std::string repeated(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

::testing::AssertionResult same_drawing(const Session& expected, const Session& actual) {
    for (int y = 0; y < drawing_rows; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "first pixel difference at x=" << x << ", y=" << y << ": expected "
                       << expected.pixel(x, y) << ", got " << actual.pixel(x, y);
    return ::testing::AssertionSuccess();
}

RunOptions with_other_picture() {
    VideoMemory other{};
    for (int y = 0; y < drawing_rows; y += 3) fill_box(other, 0, y, screen_width - 1, y, 2);
    RunOptions options;
    options.files = {{"OTHER.PIC", picture_file_bytes(other)}};
    return options;
}

const std::string dot = "<Ctrl+PgDn><F4>3<Enter><Right*20><Down*20><Enter>y<Enter>";
const std::string block = "<Ctrl+PgDn><Ctrl+F7><Right*40><Down*40><Enter>";
const std::string pattern = "<Ctrl+PgDn><Alt+S><Right*6><Down*6><Enter>";

struct Change {
    const char* what;
    std::string before;  // drawn first, kept by both runs
    std::string change;  // the change undone and redone
};

const Change changes[] = {
    {"a line", dot, "<Ctrl+Home><F10>1<Enter><Right*30><Down*9><Enter>y<Enter>"},
    {"a box", dot, "<Ctrl+Home><F4>2<Enter><Right*50><Down*20><Enter>y<Enter>"},
    {"a circle", dot, "<Ctrl+PgDn><Alt+3><Right*9><Enter>1<Enter><Enter><Enter><Enter>y<Enter>"},
    {"an ellipse", dot, "<Ctrl+PgDn><F3>3<Enter><Right*9><Enter>y<Enter>"},
    {"paint", dot, "<Ctrl+PgDn><Right*5><Down*5><F5>2<Enter>3<Enter>y<Enter>"},
    {"spray", dot, "<Ctrl+PgDn><F9>1<Enter>3<Enter>D<Enter>y<Enter>"},
    {"erase all", dot, "<Alt+E>A<Enter>y<Enter>"},
    {"text", dot, "<Ctrl+Home><Down*30><Alt+T>1<Enter>1<Enter>AB<Esc>y<Enter>"},
    {"dot graphics", dot, "<Alt+G><Alt+D>2<Enter><Right*5><Esc>y<Enter>"},
    {"an OR stamp", dot + pattern, "<Ctrl+Home><Alt+O>y<Enter>"},
    {"an AND stamp", dot + pattern, "<Ctrl+PgDn><Right*15><Down*15><Alt+I>y<Enter>"},
    {"an XOR stamp", dot + pattern, "<Ctrl+Home><Right*50><Alt+P>"},
    {"the grid", dot + block, "<Ctrl+F8>1<Enter>3<Enter>B<Enter>y<Enter>"},
    {"the colour change", dot + block, "<Ctrl+F5>3<Enter>1<Enter>"},
    {"the block inverted", dot + block, "<Ctrl+F9>"},
    {"the drawing area inverted", dot, "<Ctrl+F10>"},
    {"a picture loaded", dot, "<Ctrl+F1>y<Enter>other<Enter>"},
    // Changes of the pixels under the cursor alone, before or after.
    {"a dot at the cursor", dot, "<Ctrl+PgDn><F10>1<Enter><Enter>y<Enter>"},
    {"a two-pixel line", dot, "<Ctrl+PgDn><F10>1<Enter><Left><Enter>y<Enter>"},
    {"a one-pixel dot graphics", dot, "<Ctrl+PgDn><Alt+G><Alt+D>2<Enter><Left><Esc>y<Enter>"},
    {"two dots at the cursor", dot, "<Ctrl+PgDn><Alt+G><Alt+D>2<Enter><Left><Right><Esc>y<Enter>"},
};

TEST(Undo, EveryKindOfChangeGoesBackAndComesAgain) {
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto never_made = run_from_loop(c.before + park_cursor, with_other_picture());
        const auto made = run_from_loop(c.before + c.change + park_cursor, with_other_picture());
        ASSERT_TRUE(made->in_command_loop());
        ASSERT_FALSE(same_drawing(*never_made, *made)) << "the change drew nothing";

        const auto undone =
            run_from_loop(c.before + c.change + "<Ctrl+Z>" + park_cursor, with_other_picture());
        EXPECT_TRUE(same_drawing(*never_made, *undone));
        const auto redone = run_from_loop(c.before + c.change + "<Ctrl+Z><Ctrl+Y>" + park_cursor,
                                          with_other_picture());
        EXPECT_TRUE(same_drawing(*made, *redone));
    }
}

// The drawing area as shown, less the cursor's mark where it shows.
VideoMemory drawing_under_cursor(const Session& session) {
    VideoMemory drawing = drawing_area(session.screen().video);
    const Cursor& cursor = session.program.cursor;
    if (cursor.shown())
        (void)put_block(drawing, cursor.x(), cursor.y(), cursor.sprite(),
                        BlockAction::exclusive_or);
    return drawing;
}

TEST(Undo, ACursorHiddenWithF1IsDrawingNotAMark) {
    // Nothing marks the cursor's pixel, so no step may carry a mark there:
    // a line from the hidden cursor (the tool shows it again at the line's
    // end), and a change that leaves the cursor where it stood.
    const std::string hidden = dot + "<Ctrl+PgDn><Right*3><F1>";
    const auto never_made = run_from_loop(hidden);
    ASSERT_FALSE(never_made->program.cursor.shown());
    for (const std::string change :
         {"<F10>1<Enter><Right*30><Down*9><Enter>y<Enter>", "<Ctrl+F10>"}) {
        SCOPED_TRACE(change);
        const auto made = run_from_loop(hidden + change);
        EXPECT_TRUE(
            same_pixels(drawing_under_cursor(*never_made),
                        drawing_under_cursor(*run_from_loop(hidden + change + "<Ctrl+Z>"))));
        EXPECT_TRUE(same_pixels(
            drawing_under_cursor(*made),
            drawing_under_cursor(*run_from_loop(hidden + change + "<Ctrl+Z><Ctrl+Y>"))));
    }
    // The close question saves, and a signal keeps, the drawing as shown.
    EXPECT_TRUE(same_pixels(drawing_area(never_made->screen().video),
                            never_made->program.picture_to_keep()));
}

TEST(Undo, ManyStepsBackToTheFirst) {
    // 210 short lines, each a kept change of its own, one row apart.
    std::string lines;
    for (int i = 0; i < 210; ++i)
        lines += "<Ctrl+Home><Down*" + std::to_string(i % 190 + 1) + "><F10>" +
                 std::to_string(i % 3 + 1) + "<Enter><Right*" + std::to_string(i % 50 + 3) +
                 "><Enter>y<Enter>";
    const auto undone = run_from_loop(dot + lines + repeated("<Ctrl+Z>", 210) + park_cursor);
    const auto never_drawn = run_from_loop(dot + park_cursor);
    EXPECT_TRUE(same_drawing(*never_drawn, *undone));
}

TEST(Undo, AtEitherEndOnlyTheBeep) {
    struct End {
        const char* what;
        std::string keys;
        std::string key;
    };
    const End ends[] = {
        {"nothing to undo", "", "<Ctrl+Z>"},
        {"everything undone", dot + "<Ctrl+Z>", "<Ctrl+Z>"},
        {"nothing to redo", dot, "<Ctrl+Y>"},
        {"a new change after an undo leaves nothing to redo",
         dot + "<Ctrl+Home><F10>1<Enter><Right*9><Enter>y<Enter><Ctrl+Z>" +
             "<Ctrl+End><F10>2<Enter><Up*9><Enter>y<Enter>",
         "<Ctrl+Y>"},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        const auto before = run_from_loop(end.keys);
        const auto after = run_from_loop(end.keys + end.key);
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video));
        ASSERT_EQ(after->tones().size(), before->tones().size() + 1);
        EXPECT_EQ(after->tones().back().frequency_hz, undo_beep_hz);
        EXPECT_EQ(after->tones().back().ticks, 5);
    }
}

TEST(Undo, ClicksAndLeavesTheBandAndThePaletteAlone) {
    const std::string keys = "<F8>" + dot + "<Right*7>";
    const auto before = run_from_loop(keys);
    const auto after = run_from_loop(keys + "<Ctrl+Z>");
    EXPECT_EQ(after->row(25), before->row(25));
    EXPECT_EQ(after->screen().palette, before->screen().palette);
    EXPECT_EQ(after->screen().background_colour, before->screen().background_colour);
    EXPECT_EQ(after->tones().back().ticks, 1) << "a click";
    // The cursor stays where it was, shown over the picture as it was.
    EXPECT_EQ(after->pixel(167, 100), 3);
}

TEST(Undo, APictureUndoneToWhatWasSavedCountsAsUnchanged) {
    const std::string saved = dot + "<F2>n<Enter>y<Enter>";
    const std::string drawn = "<Ctrl+Home><F10>1<Enter><Right*9><Enter>y<Enter>";
    EXPECT_TRUE(run_from_loop(saved + drawn)->program.drawing_changed_since_saved());
    EXPECT_FALSE(run_from_loop(saved + drawn + "<Ctrl+Z>")->program.drawing_changed_since_saved());
    EXPECT_TRUE(run_from_loop(saved + "<Ctrl+Z>")->program.drawing_changed_since_saved())
        << "undone past the save";
    EXPECT_FALSE(run_from_loop(saved + "<Ctrl+Z><Ctrl+Y>")->program.drawing_changed_since_saved());
}

}  // namespace
}  // namespace zadiriz::testing
