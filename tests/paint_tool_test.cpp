// SPDX-License-Identifier: GPL-2.0-or-later
// F5: the paint tool's questions, its fill and its confirmation.
#include "tool_fixtures.h"

namespace zadiriz::testing {
namespace {

// A square outline of colour 1 from (100, 50) to (120, 70), cursor inside.
const std::string boxed = square(100, 50, 20, 1) + go_to(110, 60);

// Checks the 19 by 19 pixels strictly inside the outline of boxed, x 101 to 119 and y 51 to 69. It
// expects the cursor to be shown at (110, 60): after a fill with 2 that pixel must read 2 ^ 3 = 1,
// so a hidden or moved cursor makes the result false.
bool painted_inside(const Session& session, int colour) {
    for (int y = 51; y < 70; ++y)
        for (int x = 101; x < 120; ++x) {
            // The cursor shows on its own pixel as colour XOR 3.
            const int expected = x == 110 && y == 60 ? colour ^ 3 : colour;
            if (session.pixel(x, y) != expected) return false;
        }
    return true;
}

TEST(Paint, FillsUpToTheBorderAndLeavesTheCursorWhereItWas) {
    const auto session = run_from_loop(boxed + "<F5>2<Enter>1<Enter>Y<Enter>");
    EXPECT_TRUE(painted_inside(*session, 2));
    EXPECT_EQ(session->pixel(100, 60), 1) << "the border stays";
    EXPECT_EQ(session->pixel(99, 60), 0) << "nothing outside";
    EXPECT_EQ(session->pixel(121, 71), 0);
    const Program& program = session->program;
    EXPECT_EQ(program.cursor.x(), 110);
    EXPECT_EQ(program.cursor.y(), 60);
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X110 Y 60 | 1");
}

TEST(Paint, AsksBesideTheLegendWithTheCursorShown) {
    struct Case {
        const char* keys;
        const char* band;
    };
    const Case cases[] = {
        {"<F5>", "1.GREEN 2.RED 3.BROWN PAINT COLOR?"},
        {"<F5>2", "1.GREEN 2.RED 3.BROWN PAINT COLOR? 2"},
        {"<F5>2<Enter>", "1.GREEN 2.RED 3.BROWN BORDER COLOR?"},
        {"<F5>2<Enter>1", "1.GREEN 2.RED 3.BROWN BORDER COLOR? 1"},
        {"<F5>2<Enter>1<Enter>", "PAINT JOB OK  (Y/N)"},
        {"<F5>2<Enter>1<Enter>y", "PAINT JOB OK  (Y/N) Y"},
    };
    for (const Case& c : cases) {
        // Each script stops one step further into the tool, so the band is read while the program
        // still waits for the next key.
        const auto session = run_from_loop(boxed + c.keys);
        EXPECT_EQ(session->row(25), c.band) << c.keys;
    }
    // Over colour 0 the visible cursor reads 0 ^ 3 = 3. Once the fill is up for confirmation the
    // same pixel reads the plain 2; a shown cursor would make it 1.
    EXPECT_EQ(run_from_loop(boxed + "<F5>2<Enter>")->pixel(110, 60), 3) << "cursor visible";
    const auto filled = run_from_loop(boxed + "<F5>2<Enter>1<Enter>");
    EXPECT_EQ(filled->pixel(111, 61), 2) << "the fill shows while it is confirmed";
    EXPECT_EQ(filled->pixel(110, 60), 2) << "with the cursor hidden";
}

TEST(Paint, EscAtEitherQuestionAndARefusalLeaveThePictureExactly) {
    // The same picture without F5 serves as the reference, so outline, interior and cursor pixel
    // are compared together.
    const auto untouched = run_from_loop(boxed);
    for (const char* keys :
         {"<F5><Esc>", "<F5>3<Esc>", "<F5>2<Enter><Esc>", "<F5>2<Enter>1<Enter>N<Enter>",
          "<F5>2<Enter>1<Enter>n<Enter>", "<F5>2<Enter>1<Enter><Esc>"}) {
        const auto session = run_from_loop(boxed + keys);
        EXPECT_TRUE(same_pixels(untouched->screen().video, session->screen().video)) << keys;
        EXPECT_EQ(session->program.cursor.x(), 110) << keys;
    }
}

TEST(Paint, AnyOtherAnswerKeepsTheFill) {
    // N, n and Esc undo the fill in the test above; here an empty answer, a wrong letter or a
    // digit counts as yes.
    for (const char* answer : {"Y<Enter>", "<Enter>", "X<Enter>", "7<Enter>"}) {
        const auto session = run_from_loop(boxed + "<F5>2<Enter>1<Enter>" + answer);
        EXPECT_TRUE(painted_inside(*session, 2)) << answer;
    }
}

TEST(Paint, RefusesColoursOtherThanTheFourDigits) {
    // 4, X and - are each turned down and the paint question comes again, so 3 is the first answer
    // taken and 1 goes to the border question.
    const auto session = run_from_loop(boxed + "<F5>4<Enter>X<Enter>-<Enter>3<Enter>1<Enter>");
    EXPECT_EQ(session->row(25), "PAINT JOB OK  (Y/N)");
    EXPECT_EQ(session->pixel(111, 61), 3);
    const auto waiting = run_from_loop(boxed + "<F5>2<Enter>9<Enter>");
    EXPECT_EQ(waiting->row(25), "1.GREEN 2.RED 3.BROWN BORDER COLOR?") << "asks again, blank";
}

TEST(Paint, AsksForConfirmationEvenWhenNothingChanges) {
    // Enter alone twice: colour 0 up to a border of colour 0, on colour 0.
    const auto blank = run_from_loop("<Ctrl+PgDn><F5><Enter><Enter>");
    EXPECT_EQ(blank->row(25), "PAINT JOB OK  (Y/N)");
    // Standing on the border: nothing is filled.
    const auto on_border = run_from_loop(square(100, 50, 20, 1) + "<Right*5><F5>2<Enter>1<Enter>");
    EXPECT_EQ(on_border->row(25), "PAINT JOB OK  (Y/N)");
    EXPECT_EQ(on_border->pixel(110, 60), 0);
    // The cursor was moved to (105, 50) on the outline; the pixel reads 1 rather than 1 ^ 3 = 2
    // because the cursor is hidden during the confirmation.
    EXPECT_EQ(on_border->pixel(105, 50), 1);
}

TEST(Paint, EqualPaintAndBorderColoursArePassedOnAsChosen) {
    // Border 0 inside a colour-1 square on colour 0: the cursor's own pixel
    // is the border, so nothing is painted; border 1 and paint 1 fill it.
    const auto same = run_from_loop(boxed + "<F5>1<Enter>1<Enter>Y<Enter>");
    // painted_inside wants 1 ^ 3 = 2 under the cursor.
    EXPECT_TRUE(painted_inside(*same, 1));
    EXPECT_EQ(same->pixel(99, 60), 0);
}

TEST(Paint, AnOpenAreaSpreadsOverTheWholeScreen) {
    const auto session = run_from_loop("<Ctrl+PgDn>" + fill_screen(2));
    // (319, 191) is the last pixel above the status band, so the points reach two opposite corners
    // of the drawing area.
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 191}, {200, 10}, {5, 180}})
        EXPECT_EQ(session->pixel(x, y), 2) << x << "," << y;
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X160 Y100 | 1");
}

}  // namespace
}  // namespace zadiriz::testing
