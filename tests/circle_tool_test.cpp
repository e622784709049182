// SPDX-License-Identifier: GPL-2.0-or-later
// The circle tool: the radius stage, the four questions, the confirmation.
#include "tool_checks.h"

namespace zadiriz::testing {
namespace {

// From the centre (160, 100).
const std::string centre = "<Ctrl+PgDn>";

struct Drawn {
    std::string moves;    // in the radius stage
    std::string answers;  // colour, start, stop, aspect, each with its Enter
    int radius;
    double start, stop, aspect;
};

// The figure is the one draw_arc makes of the centre and these values; the
// cursor stays where it fixed the radius.
TEST(CircleTool, DrawsFromTheRadiusRuleAndTheAnswers) {
    const Drawn cases[] = {
        // Straight below the centre the radius is the distance down ...
        {"<Down*30>", "1<Enter><Enter><Enter>1<Enter>", 30, 0, 6.28, 1},
        {"<Up*20>", "1<Enter><Enter><Enter>1<Enter>", 20, 0, 6.28, 1},
        // ... anywhere else the distance across, whatever the offset down.
        {"<Right*5><Down*30>", "2<Enter><Enter><Enter>1<Enter>", 5, 0, 6.28, 1},
        {"<Left*12><Up*3>", "3<Enter><Enter><Enter>1<Enter>", 12, 0, 6.28, 1},
        {"", "2<Enter><Enter><Enter><Enter>", 0, 0, 6.28, 5.0 / 6},
        // Enter alone: start 0, stop 6.28, aspect 5/6; a stop of 0 is 6.28.
        {"<Right*30>", "1<Enter><Enter><Enter><Enter>", 30, 0, 6.28, 5.0 / 6},
        {"<Right*30>", "1<Enter><Enter>0<Enter><Enter>", 30, 0, 6.28, 5.0 / 6},
        {"<Right*30>", "1<Enter><Enter>-0<Enter><Enter>", 30, 0, 6.28, 5.0 / 6},
        {"<Right*40>", "2<Enter>.5<Enter>-3<Enter>.25<Enter>", 40, 0.5, -3, 0.25},
        {"<Right*40>", "2<Enter>-6.281<Enter>6.281<Enter>181<Enter>", 40, -6.281, 6.281, 181},
        {"<Right*40>", "1<Enter>a<Enter>2<Enter>.002<Enter>", 40, 0, 2, 0.002},
    };
    for (const Drawn& c : cases) {
        SCOPED_TRACE(c.moves + " " + c.answers);
        const auto session =
            run_from_loop(centre + "<Alt+3>" + c.moves + "<Enter>" + c.answers + "y<Enter>");
        auto baseline = run_from_loop(centre + c.moves);
        const VideoMemory expected = with_figure(*baseline, [&](Platform& p) {
            ASSERT_EQ(p.draw_arc(160, 100, c.radius, c.answers[0] - '0', c.start, c.stop, c.aspect),
                      0);
        });
        EXPECT_TRUE(same_pixels(expected, session->screen().video));
        EXPECT_EQ(session->program.cursor.x(), baseline->program.cursor.x());
        EXPECT_EQ(session->program.cursor.y(), baseline->program.cursor.y());
        EXPECT_TRUE(session->in_command_loop());
    }
}

TEST(CircleTool, RadiusFiveAcrossIsFiveWhateverTheOffsetDown) {
    const auto session = run_from_loop(
        centre + "<Alt+3><Right*5><Down*30><Enter>1<Enter><Enter><Enter>1<Enter>y<Enter>");
    EXPECT_EQ(drawn_extent(*session), (Extent{155, 95, 165, 130})) << "the circle and the cursor";
    EXPECT_EQ(session->pixel(165, 100), 1);
    EXPECT_EQ(session->pixel(160, 95), 1);
    EXPECT_EQ(session->pixel(165, 130), 3) << "the cursor";
}

// Out-of-range answers ask again; what stands on the band afterwards tells
// whether the answer was taken.
TEST(CircleTool, RefusesNumbersOutsideTheirRanges) {
    struct Case {
        std::string answers;
        std::string row;
    };
    const std::string start_prompt = "START POSITION <-6.28 to 6.28>";
    const std::string stop_prompt = "STOP POSITION  <-6.28 to 6.28>";
    const std::string aspect_prompt = "ASPECT   <.001 to 180>";
    const Case cases[] = {
        {"6.281<Enter>", stop_prompt},
        {"-6.281<Enter>", stop_prompt},
        {"6.282<Enter>", start_prompt},
        {"-7<Enter>", start_prompt},
        {"A<Enter>", stop_prompt},
        {"<Enter>6.282<Enter>", stop_prompt},
        {"<Enter>-6.281<Enter>", aspect_prompt},
        {"<Enter><Enter>181<Enter>", "CIRCLE OK  (Y/N)"},
        {"<Enter><Enter>182<Enter>", aspect_prompt},
        {"<Enter><Enter>.001<Enter>", aspect_prompt},
        {"<Enter><Enter>.002<Enter>", "CIRCLE OK  (Y/N)"},
        // Four characters at most: .0011 arrives as .001.
        {"<Enter><Enter>.0011<Enter>", aspect_prompt},
        {"<Enter><Enter>A<Enter>", aspect_prompt},
        {"<Enter><Enter>-1<Enter>", aspect_prompt},
    };
    for (const Case& c : cases) {
        const auto session = run_from_loop("<Alt+3><Right*9><Enter>1<Enter>" + c.answers);
        EXPECT_EQ(session->row(25), c.row) << c.answers;
    }
}

TEST(CircleTool, TheStopQuestionHasItsLongTone) {
    const auto session = run_from_loop("<Alt+3><Enter>1<Enter><Enter>");
    ASSERT_FALSE(session->tones().empty());
    EXPECT_EQ(session->tones().back().frequency_hz, 870);
    EXPECT_EQ(session->tones().back().ticks, 10);
    const auto again = run_from_loop("<Alt+3><Enter>1<Enter><Enter>9<Enter>");
    EXPECT_EQ(again->tones().size(), session->tones().size() + 1) << "asked again with its tone";
    EXPECT_EQ(again->tones().back().ticks, 10);
}

// A box that the circle's discarded figure would cross, and the cursor moved
// 25 to the right of the centre as in the radius stage.
const std::string picture = centre + "<F4>3<Enter><Right*30><Down*6><Enter><Enter>";

TEST(CircleTool, EscAnywhereOrNAtTheEndLeavesThePictureAsItWas) {
    const char* ways_out[] = {
        "<Esc>",
        "<Enter><Esc>",
        "<Enter>5<Enter><Esc>",
        "<Enter>2<Enter><Esc>",
        "<Enter>2<Enter>1<Enter><Esc>",
        "<Enter>2<Enter>1<Enter>2<Enter><Esc>",
        "<Enter>2<Enter>1<Enter>2<Enter>9<Enter><Esc>",
        "<Enter>2<Enter><Enter><Enter><Enter>n<Enter>",
        "<Enter>2<Enter><Enter><Enter><Enter>N<Enter>",
        "<Enter>2<Enter><Enter><Enter><Enter><Esc>",
    };
    const auto baseline = run_from_loop(picture + "<Right*25>");
    for (const char* keys : ways_out) {
        const auto session = run_from_loop(picture + "<Alt+3><Right*25>" + keys);
        EXPECT_TRUE(same_pixels(baseline->screen().video, session->screen().video)) << keys;
        EXPECT_TRUE(session->in_command_loop()) << keys;
        EXPECT_EQ(session->program.cursor.x(), 185) << keys;
    }
}

TEST(CircleTool, TheRadiusStageMovesTheCursorAndKeepsItShown) {
    const auto session = run_from_loop("<Alt+3><Right*3>");
    EXPECT_EQ(session->row(25), title_and_readout("DEFINE RADIUS", "X  3 Y  0 | 1"));
    EXPECT_EQ(session->pixel(3, 0), 3);
    EXPECT_EQ(session->pixel(0, 0), 0);
    EXPECT_FALSE(session->in_command_loop());
    // F7 sets the step, any other key only shows the cursor again.
    const auto stepped = run_from_loop("<Alt+3><F7>4<Enter><Right><F1>");
    EXPECT_EQ(stepped->row(25), title_and_readout("DEFINE RADIUS", "X  4 Y  0 | 4"));
    EXPECT_EQ(stepped->pixel(4, 0), 3);
    EXPECT_EQ(drawn_extent(*stepped), (Extent{4, 0, 4, 0}));
}

TEST(CircleTool, QuestionsStandAtTheirColumns) {
    struct Case {
        const char* keys;
        std::string row;
    };
    const Case cases[] = {
        {"<Alt+3><Enter>", "1.GREEN 2.RED 3.BROWN CIRCLE COLOR?"},
        {"<Alt+3><Enter>2", "1.GREEN 2.RED 3.BROWN CIRCLE COLOR? 2"},
        {"<Alt+3><Enter>2<Enter>1.5", "START POSITION <-6.28 to 6.28> 1.5"},
        {"<Alt+3><Enter>2<Enter>1.5<Enter>-2.25", "STOP POSITION  <-6.28 to 6.28> -2.25"},
        {"<Alt+3><Enter>2<Enter><Enter><Enter>1.25", "ASPECT   <.001 to 180> 1.25"},
        {"<Alt+3><Enter>2<Enter><Enter><Enter><Enter>n", "CIRCLE OK  (Y/N) N"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_from_loop(c.keys)->row(25), c.row) << c.keys;
}

}  // namespace
}  // namespace zadiriz::testing
