// SPDX-License-Identifier: GPL-2.0-or-later
// The glyph language on a bare display memory: each string must give
// exactly the lines listed, leave the pen where it says, and refuse what
// breaks the language after keeping what it drew before.
#include <string>
#include <vector>

#include "formats/draw_language.h"
#include "harness.h"

namespace zadiriz::testing {
namespace {

struct Line {
    int x1, y1, x2, y2;
    int colour = 3;
};

struct Case {
    const char* commands;
    std::vector<Line> lines;  // what it must draw, in screen coordinates
    int pen_x, pen_y;         // where the pen ends
    int failure = 0;
};

// Every case starts from a fresh state with the pen at (100, 100), colour 3.
DrawState start_state() {
    DrawState state;
    state.pen_x = 100;
    state.pen_y = 100;
    state.pen_colour = 3;
    return state;
}

void check(const Case& c, DrawState state) {
    VideoMemory actual{};
    const int failure = run_draw_commands(actual, state, c.commands);
    VideoMemory expected{};
    for (const Line& line : c.lines)
        draw_line(expected, line.x1, line.y1, line.x2, line.y2, line.colour);
    EXPECT_EQ(failure, c.failure) << '"' << c.commands << '"';
    EXPECT_TRUE(same_pixels(expected, actual)) << '"' << c.commands << '"';
    EXPECT_EQ(state.pen_x, c.pen_x) << '"' << c.commands << '"';
    EXPECT_EQ(state.pen_y, c.pen_y) << '"' << c.commands << '"';
}

TEST(DrawCommands, MovesScaleAndTurnAsTheLanguageSays) {
    const Case cases[] = {
        // The eight directions, with and without a number.
        {"U5R5", {{100, 100, 100, 95}, {100, 95, 105, 95}}, 105, 95},
        {"UR", {{100, 100, 100, 99}, {100, 99, 101, 99}}, 101, 99},
        {"D3L2", {{100, 100, 100, 103}, {100, 103, 98, 103}}, 98, 103},
        {"E4F4G4H4",
         {{100, 100, 104, 96}, {104, 96, 108, 100}, {108, 100, 104, 104}, {104, 104, 100, 100}},
         100,
         100},
        // Signs: "+" is ignored, each "-" negates; blanks inside a number.
        {"U-5", {{100, 100, 100, 105}}, 100, 105},
        {"U--5", {{100, 100, 100, 95}}, 100, 95},
        {"R+-+5", {{100, 100, 95, 100}}, 95, 100},
        {"R1 2", {{100, 100, 112, 100}}, 112, 100},
        {"R00012", {{100, 100, 112, 100}}, 112, 100},
        // Scale: n/4, the product in 16 bits, the division truncating.
        {"S8U10", {{100, 100, 100, 80}}, 100, 80},
        {"S2U3", {{100, 100, 100, 99}}, 100, 99},
        {"S2D-3", {{100, 100, 100, 99}}, 100, 99},
        {"S3U1", {{100, 100, 100, 100}}, 100, 100},
        {"S4U10", {{100, 100, 100, 90}}, 100, 90},
        {"S255U200", {{100, 100, 100, 199}}, 100, 100 + 14536 / 4},
        // Quarter turns with the 307/256 and 213/256 factors.
        {"A1U10", {{100, 100, 88, 100}}, 88, 100},
        {"A1R10", {{100, 100, 100, 92}}, 100, 92},
        {"A2U10", {{100, 100, 100, 110}}, 100, 110},
        {"A3U10", {{100, 100, 112, 100}}, 112, 100},
        {"A3R10", {{100, 100, 100, 108}}, 100, 108},
        {"A1E10", {{100, 100, 88, 92}}, 88, 92},
        {"S8A1U10", {{100, 100, 76, 100}}, 76, 100},
        // Halves round away from zero: 153.5 and 106.5.
        {"A1D128", {{100, 100, 254, 100}}, 254, 100},
        {"A1U128", {{100, 100, 0, 100}}, 100 - 154, 100},
        {"A1R128", {{100, 100, 100, 0}}, 100, 100 - 107},
        {"A1L128", {{100, 100, 100, 199}}, 100, 100 + 107},
        // M: an absolute point is neither scaled nor turned; a sign makes it
        // relative, and then it is.
        {"S8A1M100,50", {{100, 100, 100, 50}}, 100, 50},
        {"M 1 0 , 2 0", {{100, 100, 10, 20}}, 10, 20},
        {"M+10,-5", {{100, 100, 110, 95}}, 110, 95},
        {"M-10,5", {{100, 100, 90, 105}}, 90, 105},
        {"S8M+10,-5", {{100, 100, 120, 90}}, 120, 90},
        {"A2M+10,-5", {{100, 100, 90, 105}}, 90, 105},
        // The prefixes and the colour.
        {"BU5", {}, 100, 95},
        {"BU5R5", {{100, 95, 105, 95}}, 105, 95},
        {"NR10U5", {{100, 100, 110, 100}, {100, 100, 100, 95}}, 100, 95},
        {"BNR10", {}, 100, 100},
        {"C1U5C2R5", {{100, 100, 100, 95, 1}, {100, 95, 105, 95, 2}}, 105, 95},
        // Off the screen: lines run along the edge, the pen keeps its true
        // place, the status band is screen too.
        {"BR300L100", {{319, 100, 300, 100}}, 300, 100},
        {"BL105D10", {{0, 100, 0, 110}}, -5, 110},
        {"G130R40", {{100, 100, 0, 199}, {0, 199, 10, 199}}, 10, 230},
        {"D95", {{100, 100, 100, 195}}, 100, 195},
        {"BL200NR10", {{0, 100, 0, 100}}, 0, 100},
        // 16-bit numbers: five digits only at the end, and they wrap.
        {"U12345", {{100, 100, 100, 0}}, 100, 100 - 12345},
        {"U40000", {{100, 100, 100, 199}}, 100, 100 + 25536},
        {"U12345 ;", {{100, 100, 100, 0}}, 100, 100 - 12345},
        // A command complete before the bad character is drawn.
        {"U,", {{100, 100, 100, 99}}, 100, 99, failure_codes::illegal_function_call},
    };
    for (const Case& c : cases) check(c, start_state());
}

TEST(DrawCommands, SyntaxVariantsDrawTheSame) {
    const std::vector<Line> strokes = {{100, 100, 100, 95}, {100, 95, 105, 95}};
    for (const char* text : {"U5R5", "u5r5", "U 5 R 5", "U5;R5;", " ;U;5; r ;5 ", "U5 R5"})
        check({text, strokes, 105, 95}, start_state());
}

TEST(DrawCommands, RefusedFormsStopThereKeepingWhatWasDrawn) {
    const std::vector<Line> drawn = {{100, 100, 105, 100}};
    const char* refused[] = {
        "K",    "Z1",  ",",     "#",    "X",   "=3",  "\t",      "A",       "A4",       "A-1",
        "AR",   "S",   "S0",    "S256", "S-4", "C",   "C4",      "C-1",     "M",        "M10",
        "M10,", "M,5", "M10 5", "M+,5", "U-",  "U-R", "U12345R", "U123456", "M12345,5", "B5",
    };
    for (const char* bad : refused) {
        const std::string text = std::string("R5 ") + bad;
        Case c{text.c_str(), drawn, 105, 100, failure_codes::illegal_function_call};
        check(c, start_state());
    }
}

TEST(DrawCommands, ScaleAngleAndColourCarryIntoLaterStrings) {
    VideoMemory video{};
    DrawState state = start_state();
    ASSERT_EQ(run_draw_commands(video, state, "S8"), 0);
    ASSERT_EQ(run_draw_commands(video, state, "A1C2"), 0);
    // A prefix never outlives its string.
    ASSERT_EQ(run_draw_commands(video, state, "B"), 0);
    ASSERT_EQ(run_draw_commands(video, state, "U10"), 0);
    VideoMemory expected{};
    draw_line(expected, 100, 100, 76, 100, 2);
    EXPECT_TRUE(same_pixels(expected, video));
    EXPECT_EQ(state.scale, 8);
    EXPECT_EQ(state.angle, 1);

    // A refused string keeps what it set before the bad command.
    ASSERT_EQ(run_draw_commands(video, state, "S4A0S0"), 5);
    EXPECT_EQ(state.scale, 4);
    EXPECT_EQ(state.angle, 0);
}

}  // namespace
}  // namespace zadiriz::testing
