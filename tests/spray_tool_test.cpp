// SPDX-License-Identifier: GPL-2.0-or-later
// F9: the spray's questions, its dot lattice and its confirmation.
#include "tools/spray_tool.h"

#include "tool_fixtures.h"

namespace zadiriz::testing {
namespace {

// The walk told step by step: from the cursor to the right, then from one
// spacing left of it to the left; in each column reached, down and then
// up; any step that leaves the drawing area ends everything.
void reference_walk(VideoMemory& video, int cx, int cy, int colour, int border, int s) {
    const auto inside = [](int x, int y) { return x >= 0 && x <= 319 && y >= 0 && y <= 191; };
    const auto blocked = [&](int x, int y, int dx, int dy) {
        for (int d = 1; d <= s; ++d)
            if (read_pixel(video, x + d * dx, y + d * dy) == border) return true;
        return false;
    };
    for (const int direction : {1, -1}) {
        int px = cx;
        if (direction == -1) {
            for (int d = 1; d <= s - 1; ++d)
                if (read_pixel(video, cx - d, cy) == border) return;
            px = cx - s;
        }
        for (;;) {
            if (read_pixel(video, px, cy) == border) break;
            set_pixel(video, px, cy, colour);
            for (const int dy : {1, -1}) {
                int py = cy;
                while (!blocked(px, py, 0, dy)) {
                    py += dy * s;
                    if (!inside(px, py)) return;
                    set_pixel(video, px, py, colour);
                }
            }
            if (blocked(px, cy, direction, 0)) break;
            px += direction * s;
            if (!inside(px, cy)) return;
        }
    }
}

int spacing_of(char density) { return density == 'L' ? 6 : density == 'M' ? 4 : 2; }

struct WalkCase {
    const char* name;
    std::string picture;  // ends with the cursor at (x, y)
    int x, y, colour, border;
    char density;
    // The keys that answer the three questions; typed from the fields above
    // when empty.
    std::string answers = {};
};

// Runs the spray up to its confirmation and checks every pixel of the
// drawing area against the reference walk on the picture the tool saw.
::testing::AssertionResult sprays_as_the_walk(const WalkCase& c, VideoMemory* result = nullptr) {
    const std::string answers = c.answers.empty() ? std::to_string(c.colour) + "<Enter>" +
                                                        std::to_string(c.border) + "<Enter>" +
                                                        std::string(1, c.density) + "<Enter>"
                                                  : c.answers;
    const auto session = run_from_loop(c.picture + "<F9>" + answers);
    if (session->row(25) != "SPRAY JOB OK  (Y/N)")
        return ::testing::AssertionFailure() << "no confirmation: " << session->row(25);
    // The picture the tool saw: the screen as the last answer is typed (its
    // band included, which can stop the walk), the cursor's mark taken off.
    const std::string before_enter =
        answers.substr(0, answers.size() - std::string("<Enter>").size());
    VideoMemory expected = run_from_loop(c.picture + "<F9>" + before_enter)->screen().video;
    set_pixel(expected, c.x, c.y, read_pixel(expected, c.x, c.y) ^ 3);
    reference_walk(expected, c.x, c.y, c.colour, c.border, spacing_of(c.density));
    if (result) *result = session->screen().video;
    return same_drawing_area(expected, session->screen().video);
}

// A closed 30 by 30 outline of colour 1 from (100, 50) to (129, 79).
const std::string closed_square = square(100, 50, 29, 1);
// A corridor between rows 50 and 70 that is open to the right edge.
const std::string open_right =
    trail(319, 50, 1, keys("Left", 119) + keys("Down", 20) + keys("Right", 119));
// A corridor closed at x = 10 and open to the left edge.
const std::string open_left =
    trail(0, 50, 1, keys("Right", 10) + keys("Down", 20) + keys("Left", 10));
// Colour 1 everywhere but row 20, so that with border 0 the columns
// run down into the status band.
const std::string open_bottom = fill_screen(1) + trail(0, 20, 0, keys("Right", 319));
// A square split by a wall that hangs from its top edge.
const std::string walled = square(100, 50, 40, 1) + trail(120, 50, 1, keys("Down", 25));

TEST(Spray, FillsAClosedSquareWithTheLatticeAtEveryDensity) {
    for (const char density : {'L', 'M', 'D'}) {
        const int s = spacing_of(density);
        const WalkCase c{"closed square", closed_square + go_to(113, 63), 113, 63, 2, 1, density};
        VideoMemory video{};
        EXPECT_TRUE(sprays_as_the_walk(c, &video)) << density;
        // Independently of the walk: exactly the lattice points strictly
        // inside the outline got a dot.
        int dots = 0;
        for (int y = 50; y <= 79; ++y)
            for (int x = 100; x <= 129; ++x) {
                const bool edge = x == 100 || x == 129 || y == 50 || y == 79;
                const bool lattice = (x - 113) % s == 0 && (y - 63) % s == 0;
                const int expected = edge ? 1 : lattice ? 2 : 0;
                ASSERT_EQ(read_pixel(video, x, y), expected) << density << " at " << x << "," << y;
                dots += lattice && !edge;
            }
        EXPECT_EQ(read_pixel(video, 113, 63), 2) << "the cursor's pixel is a dot";
        EXPECT_GT(dots, 20);
    }
}

TEST(Spray, FollowsTheWalkDotForDotAtItsEdges) {
    const WalkCase cases[] = {
        {"open to the right: stops there, no left pass", open_right + go_to(300, 60), 300, 60, 2, 1,
         'L'},
        {"left pass starting left of the screen", open_left + go_to(2, 60), 2, 60, 2, 1, 'L'},
        {"blocked by the blank status band", open_bottom + go_to(150, 100), 150, 100, 2, 0, 'M'},
        {"spray colour equal to the border", open_bottom + go_to(151, 101), 151, 101, 0, 0, 'L'},
        {"cursor on the border: only the left pass", closed_square + go_to(129, 60), 129, 60, 2, 1,
         'M'},
        {"hidden behind a wall", walled + go_to(110, 60), 110, 60, 3, 1, 'M'},
        {"a wall between the cursor and its first column left", walled + go_to(122, 60), 122, 60, 2,
         1, 'L'},
        {"hidden behind a wall, dark", walled + go_to(131, 75), 131, 75, 2, 1, 'D'},
        {"no border at all reaches the top edge", go_to(160, 100), 160, 100, 1, 2, 'D'},
        {"Enter alone: colour 0, border 0, light", open_bottom + go_to(150, 100), 150, 100, 0, 0,
         'L', "<Enter><Enter><Enter>"},
    };
    for (const WalkCase& c : cases) EXPECT_TRUE(sprays_as_the_walk(c)) << c.name;
}

TEST(Spray, EdgeStopsKeepWhatWasDrawn) {
    VideoMemory video{};
    ASSERT_TRUE(sprays_as_the_walk({"", open_right + go_to(300, 60), 300, 60, 2, 1, 'L'}, &video));
    EXPECT_EQ(read_pixel(video, 318, 60), 2) << "up to the edge";
    for (int x = 201; x < 300; ++x) EXPECT_EQ(read_pixel(video, x, 60), 0) << x;

    // With border 0 the blank status band stops a column like a border and
    // the walk goes on; where the band's text leaves no blank pixel in the
    // run (the D of the question at column 21), the step down passes the
    // edge and the whole walk stops there, in the middle of the column.
    ASSERT_TRUE(
        sprays_as_the_walk({"", open_bottom + go_to(150, 100), 150, 100, 2, 0, 'M'}, &video));
    EXPECT_EQ(read_pixel(video, 150, 188), 2);
    EXPECT_EQ(read_pixel(video, 150, 24), 2);
    EXPECT_EQ(read_pixel(video, 158, 100), 2);
    EXPECT_EQ(read_pixel(video, 162, 188), 2);
    EXPECT_EQ(read_pixel(video, 162, 96), 1) << "no way up after the stop";
    EXPECT_EQ(read_pixel(video, 166, 100), 1) << "no further column";
    EXPECT_EQ(read_pixel(video, 146, 100), 1) << "no left pass";
}

TEST(Spray, AsksItsThreeQuestions) {
    const std::string start = closed_square + go_to(113, 63);
    struct Case {
        const char* keys;
        const char* band;
    };
    const Case cases[] = {
        {"<F9>", "1.GREEN 2.RED 3.BROWN SPRAY COLOR?"},
        {"<F9>2", "1.GREEN 2.RED 3.BROWN SPRAY COLOR? 2"},
        {"<F9>2<Enter>1", "1.GREEN 2.RED 3.BROWN BORDER COLOR? 1"},
        {"<F9>2<Enter>1<Enter>d", "SPRAY (L)t. (M)ed. (D)k. D"},
        {"<F9>2<Enter>1<Enter>X<Enter>", "SPRAY (L)t. (M)ed. (D)k."},
        {"<F9>2<Enter>1<Enter>M<Enter>n", "SPRAY JOB OK  (Y/N) N"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_from_loop(start + c.keys)->row(25), c.band) << c.keys;

    // A refused density beeps and asks again; the next answer counts.
    const auto refused = run_from_loop(start + "<F9>2<Enter>1<Enter>X<Enter>");
    const auto asked = run_from_loop(start + "<F9>2<Enter>1<Enter>");
    EXPECT_EQ(refused->tones().size(), asked->tones().size() + 1);
    VideoMemory medium{};
    ASSERT_TRUE(sprays_as_the_walk({"", start, 113, 63, 2, 1, 'M'}, &medium));
    const auto again = run_from_loop(start + "<F9>2<Enter>1<Enter>X<Enter>m<Enter>");
    EXPECT_TRUE(same_drawing_area(medium, again->screen().video));
    const auto colour = run_from_loop(start + "<F9>5<Enter>2<Enter>1<Enter>M<Enter>");
    EXPECT_TRUE(same_drawing_area(medium, colour->screen().video)) << "5 is no colour";
}

TEST(Spray, EscAndRefusalLeaveThePictureExactly) {
    const std::string start = closed_square + go_to(113, 63);
    const auto untouched = run_from_loop(start);
    for (const char* keys :
         {"<F9><Esc>", "<F9>2<Enter><Esc>", "<F9>2<Enter>1<Enter><Esc>",
          "<F9>2<Enter>1<Enter>L<Enter>N<Enter>", "<F9>2<Enter>1<Enter>D<Enter>n<Enter>",
          "<F9>2<Enter>1<Enter>D<Enter><Esc>"}) {
        const auto session = run_from_loop(start + keys);
        EXPECT_TRUE(same_pixels(untouched->screen().video, session->screen().video)) << keys;
    }
}

TEST(Spray, AConfirmedSprayKeepsItsDotsAndTheCursor) {
    const std::string start = closed_square + go_to(113, 63);
    VideoMemory dots{};
    ASSERT_TRUE(sprays_as_the_walk({"", start, 113, 63, 2, 1, 'L'}, &dots));
    set_pixel(dots, 113, 63, 0x2 ^ 0x3);  // the cursor shows on its dot
    for (const char* answer : {"Y<Enter>", "<Enter>", "Q<Enter>"}) {
        const auto session = run_from_loop(start + "<F9>2<Enter>1<Enter>L<Enter>" + answer);
        EXPECT_TRUE(same_drawing_area(dots, session->screen().video)) << answer;
        EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X113 Y 63 | 1") << answer;
    }
}

}  // namespace
}  // namespace zadiriz::testing
