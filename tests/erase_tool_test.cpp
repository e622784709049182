// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+E: erasing the whole screen or a rectangle spanned with the cursor.
#include "tool_fixtures.h"

namespace zadiriz::testing {
namespace {

// Colour 2 everywhere, cursor at (100, 60).
const std::string coloured = fill_screen(2) + go_to(100, 60);

// The pixels of the drawing area that are 0, the cursor's pixel left out.
int blank_pixels(const Session& session, int* left, int* top, int* right, int* bottom) {
    // The bounds start inside out, so the first blank pixel sets all four, and they stay at 320,
    // 200, -1, -1 when there is none. The cursor's pixel must be skipped because it shows its
    // colour XOR 3: an erased pixel under it reads 3, not 0.
    int count = 0;
    *left = 320, *top = 200, *right = -1, *bottom = -1;
    const Program& program = session.program;
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < screen_width; ++x) {
            if ((x == program.cursor.x() && y == program.cursor.y()) || session.pixel(x, y) != 0)
                continue;
            ++count;
            *left = std::min(*left, x), *right = std::max(*right, x);
            *top = std::min(*top, y), *bottom = std::max(*bottom, y);
        }
    return count;
}

// The anchor is (100, 60) and the opposite corner (80, 50), so both edges count: 100 - 80 + 1 = 21
// columns and 60 - 50 + 1 = 11 rows.
TEST(Erase, PartErasesTheRectangleBetweenAnchorAndCursorCornersIncluded) {
    const auto session = run_from_loop(coloured + "<Alt+E>P<Enter><Left*20><Up*10><Enter>Y<Enter>");
    int left, top, right, bottom;
    // 21 by 11 pixels; the cursor is back on the anchor, so its own pixel
    // (erased, showing 3) is left out of the count.
    EXPECT_EQ(blank_pixels(*session, &left, &top, &right, &bottom), 21 * 11 - 1);
    EXPECT_EQ(left, 80);
    EXPECT_EQ(right, 100);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(bottom, 60);
    // The anchor pixel is checked by itself: erased it shows 0 XOR 3 = 3, while the old colour 2
    // would show as 1.
    EXPECT_EQ(session->pixel(100, 60), 3);
    const Program& program = session->program;
    EXPECT_EQ(program.cursor.x(), 100);
    EXPECT_EQ(program.cursor.y(), 60);
    EXPECT_TRUE(session->in_command_loop());
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X100 Y 60 | 1");
}

// Without a move, the rectangle is the single pixel under the cursor. The count leaves that pixel
// out and must be 0, so its erasure shows only in the value 3, and the neighbour must keep colour
// 2.
TEST(Erase, EnterAloneChoosesPartAndEnterAtOnceErasesTheAnchorPixel) {
    for (const char* mode : {"<Enter>", "P<Enter>", "p<Enter>"}) {
        const auto session = run_from_loop(coloured + "<Alt+E>" + mode + "<Enter>Y<Enter>");
        int left, top, right, bottom;
        EXPECT_EQ(blank_pixels(*session, &left, &top, &right, &bottom), 0) << mode;
        EXPECT_EQ(session->pixel(100, 60), 3) << "0 under the cursor";
        EXPECT_EQ(session->pixel(101, 60), 2);
    }
}

// The pattern starts at (95, 60), and its last row begins with 0 because the cursor at (95, 64) is
// XORed onto the outline, 3 XOR 3. The pixel at (101, 61) lies just outside and must keep the
// fill.
TEST(Erase, SpanningShowsAnOutlineOfColour3WithTheCursorOnIt) {
    const auto session = run_from_loop(coloured + "<Alt+E>P<Enter><Left*5><Down*4>");
    // Inside, the earlier outlines were erased in colour 0.
    EXPECT_TRUE(pixels_match(*session, 95, 60, {"333333", "300003", "300003", "300003", "033333"}));
    EXPECT_EQ(session->pixel(101, 61), 2);
    EXPECT_EQ(session->row(25), "E  R  A  S  E  !         X 95 Y 64 | 1");
    EXPECT_FALSE(session->in_command_loop());
    // Moving back leaves colour 0 where the earlier outline was, until the
    // confirmation repairs it.
    const auto back = run_from_loop(coloured + "<Alt+E>P<Enter><Left*5><Down*4><Up*2>");
    EXPECT_EQ(back->pixel(97, 64), 0);
    // After the way back up, the final rectangle ends at row 62. Row 64 held only an earlier
    // outline and gets its colour 2 back, while row 62 is erased. The confirmation therefore has
    // to work from the picture as it was before the spanning.
    const auto kept =
        run_from_loop(coloured + "<Alt+E>P<Enter><Left*5><Down*4><Up*2><Enter>Y<Enter>");
    EXPECT_EQ(kept->pixel(97, 64), 2);
    EXPECT_EQ(kept->pixel(97, 62), 0);
}

// F1 redraws the flat outline from x = 95 to 100 without moving it, so (97, 60) shows 3 and the
// cursor's end shows 3 XOR 3 = 0.
TEST(Erase, KeysThatAreNoMovesRedrawTheOutlineAndF7SetsTheStep) {
    const auto f1 = run_from_loop(coloured + "<Alt+E>P<Enter><Left*5><F1>");
    EXPECT_EQ(f1->pixel(97, 60), 3) << "the outline is drawn again at once";
    EXPECT_EQ(f1->pixel(95, 60), 0) << "with the cursor on it";
    const auto stepped =
        run_from_loop(coloured + "<Alt+E>P<Enter><F7>5<Enter><Left*2><Enter>Y<Enter>");
    EXPECT_EQ(stepped->program.cursor.step(), 5);
    int left, top, right, bottom;
    // Two steps of 5 reach x = 90, so the rectangle is 11 pixels in one row, less the one under
    // the cursor.
    EXPECT_EQ(blank_pixels(*stepped, &left, &top, &right, &bottom), 10);
    EXPECT_EQ(left, 90);
    const auto asking = run_from_loop(coloured + "<Alt+E>P<Enter><F7>");
    EXPECT_EQ(asking->row(25), "E  R  A  S  E  !         STEP RATE");
}

// All goes straight to the question without any spanning. The screen is already cleared while the
// question stands, so a refusal has to bring the whole picture back.
TEST(Erase, AllClearsEverythingAndNBringsItBack) {
    const auto untouched = run_from_loop(coloured);
    const auto all = run_from_loop(coloured + "<Alt+E>a<Enter>Y<Enter>");
    int left, top, right, bottom;
    EXPECT_EQ(blank_pixels(*all, &left, &top, &right, &bottom), 320 * 192 - 1);
    EXPECT_EQ(all->pixel(100, 60), 3);
    EXPECT_EQ(all->row(25), "1.GREEN 2.RED 3.BROWN    X100 Y 60 | 1");
    const auto asked = run_from_loop(coloured + "<Alt+E>A<Enter>");
    EXPECT_EQ(asked->row(25), "ERASURE OK  (Y/N)") << "the band was cleared too";
    for (const char* answer : {"N<Enter>", "n<Enter>", "<Esc>"}) {
        const auto refused = run_from_loop(coloured + "<Alt+E>A<Enter>" + answer);
        EXPECT_TRUE(same_pixels(untouched->screen().video, refused->screen().video)) << answer;
    }
}

// Each way out must leave the display as if the tool had never run, with the cursor on the anchor.
// Esc while spanning drops the erasure even when Y and Enter follow, whereas Enter there leads to
// the question, at which N and Esc refuse.
TEST(Erase, EscAndRefusalsLeaveThePictureAndTheCursorExactly) {
    const auto untouched = run_from_loop(coloured);
    for (const char* keys :
         {"<Alt+E><Esc>", "<Alt+E>X<Esc>", "<Alt+E>P<Enter><Left*20><Up*10><Esc>Y<Enter>",
          "<Alt+E>P<Enter><Left*20><Up*10><Esc>N<Enter>",
          "<Alt+E>P<Enter><Left*20><Up*10><Enter>N<Enter>",
          "<Alt+E>P<Enter><Right*7><Enter>n<Enter>", "<Alt+E><Enter><Down*3><Enter><Esc>"}) {
        const auto session = run_from_loop(coloured + keys);
        EXPECT_TRUE(same_pixels(untouched->screen().video, session->screen().video)) << keys;
        EXPECT_EQ(session->program.cursor.x(), 100) << keys;
        EXPECT_EQ(session->program.cursor.y(), 60) << keys;
        EXPECT_TRUE(session->in_command_loop()) << keys;
    }
}

// A refused letter costs one more beep than the first asking and leaves the field empty. Any
// number of refusals may come before a valid answer.
TEST(Erase, RefusesModesOtherThanAllAndPart) {
    const auto asking = run_from_loop(coloured + "<Alt+E>");
    const auto refused = run_from_loop(coloured + "<Alt+E>X<Enter>");
    EXPECT_EQ(refused->row(25), "ERASE (A)ll (P)art");
    EXPECT_EQ(refused->tones().size(), asking->tones().size() + 1) << "asked again with a beep";
    const auto then_all = run_from_loop(coloured + "<Alt+E>X<Enter>7<Enter>A<Enter>");
    EXPECT_EQ(then_all->row(25), "ERASURE OK  (Y/N)");
    // The pixel was 2 before, so 0 shows that the late A was carried out in full and not only
    // accepted.
    EXPECT_EQ(then_all->pixel(5, 5), 0);
    EXPECT_EQ(run_from_loop(coloured + "<Alt+E>a")->row(25), "ERASE (A)ll (P)art A");
    EXPECT_EQ(run_from_loop(coloured + "<Alt+E>a<Enter>y")->row(25), "ERASURE OK  (Y/N) Y");
}

}  // namespace
}  // namespace zadiriz::testing
