// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+G: the trail of dots behind the cursor, its colour prompt, help and
// step rate, and its confirmation.
#include "tool_fixtures.h"

namespace zadiriz::testing {
namespace {

// On the screen filled with colour 2, the three moves from x = 10 leave dots at 10, 11 and 12,
// while 9 and 14 keep the fill. This shows that colour 0 is really written and is not just an
// absence of drawing. The cursor is drawn by XOR with 3.
TEST(DotGraphics, TheTrailIsThePixelsTheCursorLeft) {
    // Colour 0 until Alt+D, seen here on a colour-2 screen.
    const auto plain = run_from_loop(fill_screen(2) + go_to(10, 40) + "<Alt+G><Right*3>");
    EXPECT_TRUE(pixels_match(*plain, 9, 40, {"200012"})) << "the cursor shows 2 XOR 3 at x = 13";
    EXPECT_EQ(plain->program.cursor.x(), 13);
    EXPECT_EQ(plain->row(25), "DOT x DOT GRAPHICS       X 13 Y 40 | 1");

    // The same moves on a blank screen with dot colour 2: pixels 10 to 12 are dots, and pixel 13
    // is 0 XOR 3 = 3.
    const auto coloured = run_from_loop(go_to(10, 40) + "<Alt+G><Alt+D>2<Enter><Right*3>");
    EXPECT_TRUE(pixels_match(*coloured, 9, 40, {"022230"})) << "pixel 13 is only the cursor";
}

// Each case starts on a blank screen and lists the places the cursor left, followed by the place
// where it stopped. At step 1 the diagonal keys go two pixels across and one up or down, so Home
// takes (52, 191) to (50, 190). Leaving by an edge wraps round: PgDn from (100, 191) gives (102,
// 0). Home from (1, 50) lands in the corner (319, 191), not on row 49.
TEST(DotGraphics, MovesAsTheCursorDoesAndDotsWhereItWas) {
    struct Case {
        const char* start;
        const char* moves;
        std::vector<std::pair<int, int>> dots;
        int x, y;
    };
    const Case cases[] = {
        {"<F7>5<Enter>", "<Down*2>", {{0, 0}, {0, 5}}, 0, 10},
        {"<Ctrl+End><Up*191>", "<Right>", {{319, 0}}, 0, 0},
        {"<Right><Down*50>", "<Home>", {{1, 50}}, 319, 191},
        {"<Right*100><Up>", "<PgDn>", {{100, 191}}, 102, 0},
        {"<Right*50>", "<PgUp><Home>", {{50, 0}, {52, 191}}, 50, 190},
        {"<Right*9><Down*9>", "<Up><Left>", {{9, 9}, {9, 8}}, 8, 8},
    };
    for (const Case& c : cases) {
        const auto session =
            run_from_loop(std::string(c.start) + "<Alt+G><Alt+D>1<Enter>" + c.moves);
        const Program& program = session->program;
        EXPECT_EQ(program.cursor.x(), c.x) << c.moves;
        EXPECT_EQ(program.cursor.y(), c.y) << c.moves;
        EXPECT_EQ(session->pixel(c.x, c.y), 3) << c.moves << ": the cursor, never a dot";
        // Counting every pixel of colour 1 catches dots in wrong places, which checking only the
        // listed ones would miss. The loop stops at the drawing area's last row, so the status
        // band is left out.
        int dots = 0;
        for (int y = 0; y <= drawing_area_bottom; ++y)
            for (int x = 0; x < screen_width; ++x) dots += session->pixel(x, y) == 1;
        EXPECT_EQ(dots, static_cast<int>(c.dots.size())) << c.moves;
        for (const auto& [x, y] : c.dots) EXPECT_EQ(session->pixel(x, y), 1) << x << "," << y;
    }
}

// The key that ends the trail is not taken as the answer as well: the question still stands
// without a letter after it, even for "q" or "5". A letter typed at the question is echoed in
// upper case.
TEST(DotGraphics, OrdinaryKeysEndWithTheConfirmation) {
    for (const char* key : {"<Esc>", "<Enter>", "q", "5", "<Backspace>", "<Space>"}) {
        const auto session = run_from_loop(std::string("<Alt+G><Right*3>") + key);
        EXPECT_EQ(session->row(25), "DOT GRAPHICS OK  (Y/N)") << key;
    }
    EXPECT_EQ(run_from_loop("<Alt+G><Esc>n")->row(25), "DOT GRAPHICS OK  (Y/N) N");
}

// The trail runs from (110, 60) to (130, 60), down to (130, 65), then by three End steps of two
// left and one down to (124, 68). The comparison session reaches that place with 14 moves right
// and 8 down, without dots, so equal pixels mean that the trail is gone, the square is whole and
// the cursor is where it stopped.
TEST(DotGraphics, NRemovesEveryDotAndLeavesTheCursorWhereItStopped) {
    const std::string picture = square(100, 50, 20, 1) + go_to(110, 60);
    const std::string drawing = "<Alt+G><Alt+D>3<Enter><Right*20><Down*5><End*3>";
    const auto stopped = run_from_loop(picture + drawing + "<Esc>N<Enter>");
    const auto untouched = run_from_loop(picture + keys("Right", 14) + keys("Down", 8));
    EXPECT_EQ(stopped->program.cursor.x(), 124);
    EXPECT_EQ(stopped->program.cursor.y(), 68);
    EXPECT_TRUE(same_pixels(untouched->screen().video, stopped->screen().video));
    for (const char* answer : {"n<Enter>", "<Esc>"}) {
        const auto session = run_from_loop(picture + drawing + "<Esc>" + answer);
        EXPECT_TRUE(same_pixels(untouched->screen().video, session->screen().video)) << answer;
    }
    // Only N and Esc refuse. An empty answer or an unknown letter keeps the dots.
    for (const char* answer : {"Y<Enter>", "<Enter>", "K<Enter>"}) {
        const auto kept = run_from_loop(picture + drawing + "<Esc>" + answer);
        EXPECT_EQ(kept->pixel(125, 60), 3) << answer;
        EXPECT_EQ(kept->pixel(130, 65), 3) << answer;
        // The last place has no dot under the cursor: with a dot of colour 3 there, the pixel
        // would show 3 XOR 3 = 0.
        EXPECT_EQ(kept->pixel(124, 68), 3 ^ 0) << "the cursor, shown once";
        EXPECT_EQ(kept->row(25), "1.GREEN 2.RED 3.BROWN    X124 Y 68 | 1") << answer;
    }
}

// Esc at the colour question keeps the earlier colour, but an empty answer sets 0. An answer
// outside the range, such as 4 or x, empties the field and the question stays until a valid one
// comes.
TEST(DotGraphics, AltDAsksForTheDotColourBesideTheLegend) {
    struct Case {
        const char* keys;
        int colour;
        const char* band;
    };
    const Case cases[] = {
        {"<Alt+D>", 0, "1.GREEN 2.RED 3.BROWN DOT COLOR?"},
        {"<Alt+D>3", 0, "1.GREEN 2.RED 3.BROWN DOT COLOR? 3"},
        {"<Alt+D>3<Enter>", 3, "DOT x DOT GRAPHICS       X  0 Y  0 | 1"},
        {"<Alt+D>2<Enter><Alt+D><Esc>", 2, "DOT x DOT GRAPHICS       X  0 Y  0 | 1"},
        {"<Alt+D>2<Enter><Alt+D><Enter>", 0, "DOT x DOT GRAPHICS       X  0 Y  0 | 1"},
        {"<Alt+D>4<Enter>", 0, "1.GREEN 2.RED 3.BROWN DOT COLOR?"},
        {"<Alt+D>4<Enter>x<Enter>1<Enter>", 1, "DOT x DOT GRAPHICS       X  0 Y  0 | 1"},
    };
    for (const Case& c : cases) {
        const auto session = run_from_loop(std::string("<Alt+G>") + c.keys);
        EXPECT_EQ(session->row(25), c.band) << c.keys;
        // Once answered, a move leaves a dot of the colour behind.
        if (std::string_view(c.band).starts_with("DOT x")) {
            // The extra move is made only when the title is back in the band, because the question
            // would otherwise still be reading the keys. For cases that end at the open question,
            // the listed colour is therefore not checked.
            const auto moved = run_from_loop(std::string("<Alt+G>") + c.keys + "<Right>");
            EXPECT_EQ(moved->pixel(0, 0), c.colour) << c.keys;
        }
    }
    // Every start goes back to colour 0.
    const auto again =
        run_from_loop("<Ctrl+End><Alt+G><Alt+D>2<Enter><Esc>Y<Enter><Ctrl+Home><Alt+G><Right>");
    // The first trail used colour 2, so a colour carried over into the second one would show as 2
    // here.
    EXPECT_EQ(again->pixel(0, 0), 0);
    EXPECT_EQ(again->pixel(1, 0), 3) << "the cursor";
}

// With step 4, two moves leave dots at x = 0 and x = 4 and put the cursor at 8; the pixels between
// are not filled in. F1 and F10 neither move the cursor nor end the tool, so the title and readout
// still stand.
TEST(DotGraphics, F7SetsTheStepAndOtherExtendedKeysAreIgnored) {
    const auto session = run_from_loop("<Alt+G><F7>4<Enter><Alt+D>1<Enter><Right*2><F1><F10>");
    EXPECT_EQ(session->program.cursor.step(), 4);
    EXPECT_EQ(session->program.cursor.x(), 8);
    EXPECT_TRUE(pixels_match(*session, 0, 0, {"100010003"}));
    EXPECT_EQ(session->row(25), "DOT x DOT GRAPHICS       X  8 Y  0 | 4");
    EXPECT_EQ(run_from_loop("<Alt+G><F7>")->row(25), "DOT x DOT GRAPHICS       STEP RATE");
}

TEST(DotGraphics, AltHOpensHelpPageSix) {
    const auto session = run_from_loop("<Alt+G><Right*2><Alt+H>");
    EXPECT_EQ(session->screen().mode, ScreenMode::text);
    EXPECT_EQ(session->row(25).substr(0, 11), "PAGE 6 OF 8");
}

// Help keeps the picture in the snapshot that a refusal restores. Whatever
// that picture is, the refusal must not bring back a cursor mark with it:
// afterwards the cursor shows once, at its place, and nowhere else.
TEST(DotGraphics, ARefusalAfterHelpShowsTheCursorOnce) {
    // Dots of colour 2 on a blank screen leave 3 to the cursor alone, so counting that colour
    // counts cursor marks. After two more moves, a mark brought back at x = 3 would make the count
    // 2. Without moves, the cursor would be XORed onto the old mark, 3 XOR 3 = 0, and the count
    // would be 0.
    for (const char* after_help : {"<Esc><Right*2><Esc>N<Enter>", "<Esc><Esc>N<Enter>"}) {
        const auto session =
            run_from_loop(std::string("<Alt+G><Alt+D>2<Enter><Right*3><Alt+H>") + after_help);
        const Program& program = session->program;
        EXPECT_EQ(session->pixel(program.cursor.x(), program.cursor.y()), 3) << after_help;
        int marks = 0;
        for (int y = 0; y <= drawing_area_bottom; ++y)
            for (int x = 0; x < screen_width; ++x) marks += session->pixel(x, y) == 3;
        EXPECT_EQ(marks, 1) << after_help;
    }
}

// The last Right is an ordinary cursor move in the command loop. It must restore (0, 7) to 0,
// which fails if the tool leaves the cursor drawn twice or not at all.
TEST(DotGraphics, TheEndShowsTheLegendAndTheReadout) {
    const auto session = run_from_loop("<Alt+G><Down*7><Esc>Y<Enter><Right>");
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  7 | 1");
    EXPECT_EQ(session->pixel(0, 7), 0) << "the cursor left its place cleanly";
    EXPECT_EQ(session->pixel(1, 7), 3);
}

}  // namespace
}  // namespace zadiriz::testing
