// SPDX-License-Identifier: GPL-2.0-or-later
// The ellipse tool: the cursor marks a corner of the ellipse's bounding box.
#include "tool_checks.h"

namespace zadiriz::testing {
namespace {

// Puts the cursor at (160, 100), the centre that the expected boxes and pixels below are worked
// out from.
const std::string centre = "<Ctrl+PgDn>";

// The cursor's distances from the centre are the two half-axes, whichever corner it marks. Right
// 40 and down 10 put it at (200, 110), and the box runs from 160 - 40 = 120 to 200 across and from
// 90 to 110 down. A distance of 0 flattens the figure to a stroke, and two give a single pixel.
TEST(EllipseTool, TheCursorMarksACornerOfTheBoundingBox) {
    struct Case {
        const char* moves;
        int across, down;
    };
    const Case cases[] = {
        {"<Right*40><Down*10>", 40, 10},
        {"<Right*10><Up*40>", 10, 40},
        {"<Left*25><Down*25>", 25, 25},
        {"<Down*30>", 0, 30},
        {"<Right*30>", 30, 0},
        {"<Left*3><Up*7>", 3, 7},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const std::string rubber_band = centre + "<F3>2<Enter>" + c.moves;
        const Extent box{160 - c.across, 100 - c.down, 160 + c.across, 100 + c.down};
        // The preview, with the cursor hidden ...
        EXPECT_EQ(drawn_extent(*run_from_loop(rubber_band)), c.moves[0] ? box : Extent{});
        // ... and the final figure, with the cursor back at the centre.
        const auto kept = run_from_loop(rubber_band + "<Enter>y<Enter>");
        EXPECT_EQ(drawn_extent(*kept), box);
        EXPECT_EQ(kept->program.cursor.x(), 160);
        EXPECT_EQ(kept->program.cursor.y(), 100);
        EXPECT_TRUE(kept->in_command_loop());
        if (c.across == 0 || c.down == 0) {
            // A stroke through the centre, or the centre alone: every pixel of it.
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.left; x <= box.right; ++x)
                    EXPECT_EQ(kept->pixel(x, y), x == 160 && y == 100 ? 2 ^ 3 : 2) << x << "," << y;
        } else {
            // The box alone would not prove an ellipse, so the ends of both axes must be drawn and
            // the centre must be empty, showing 0 XOR 3.
            EXPECT_EQ(kept->pixel(160 + c.across, 100), 2);
            EXPECT_EQ(kept->pixel(160, 100 - c.down), 2);
            EXPECT_EQ(kept->pixel(160, 100), 3) << "the cursor on an empty centre";
        }
    }
}

// With 25 both across and down, the aspect is 1 and the tool must match one full arc of radius 25.
// The baseline already shows the cursor at the centre, so the whole display memories can be
// compared.
TEST(EllipseTool, EqualDistancesGiveTheCircleOfThatRadius) {
    auto session = run_from_loop(centre + "<F3>1<Enter><Right*25><Up*25><Enter><Enter>");
    auto baseline = run_from_loop(centre);
    const VideoMemory circle = with_figure(
        *baseline, [](Platform& p) { ASSERT_EQ(p.draw_arc(160, 100, 25, 1, 0, 6.28, 1), 0); });
    EXPECT_TRUE(same_pixels(circle, session->screen().video));
}

// A box that the previews cross; the cursor is back at the centre afterwards.
const std::string picture = centre + "<F4>1<Enter><Right*30><Down*5><Enter><Enter>";

// F1 moves nothing but redraws the preview, adding one more erasure over the box before the
// refusal. All of it must be undone, including what the erased previews took from the box.
TEST(EllipseTool, NOrEscBringsThePictureBackAndTheCursorToTheCentre) {
    const auto baseline = run_from_loop(picture);
    for (const char* answer : {"n<Enter>", "N<Enter>", "<Esc>"}) {
        const auto session =
            run_from_loop(picture + "<F3>3<Enter><Right*40><Down*10><Left*5><F1><Enter>" + answer);
        EXPECT_TRUE(same_pixels(baseline->screen().video, session->screen().video)) << answer;
        EXPECT_TRUE(session->in_command_loop()) << answer;
    }
    // Esc at the colour question leaves the cursor where it was, at x = 164 here, and does not
    // take it back to the screen's centre.
    const auto escaped = run_from_loop(picture + "<Right*4><F3><Esc>");
    const auto moved = run_from_loop(picture + "<Right*4>");
    EXPECT_TRUE(same_pixels(moved->screen().video, escaped->screen().video))
        << "Esc at the colour question";
}

// Esc ends the spanning just as Enter does and still leads to the question, so the answer decides.
// Right 40 and left 5 leave 35 across and 10 down: the longer half-axis is the radius, and the
// aspect is 10 / 35.
TEST(EllipseTool, AnyOtherAnswerKeepsTheFigureOverThePicture) {
    auto baseline = run_from_loop(picture);
    const VideoMemory kept = with_figure(*baseline, [](Platform& p) {
        ASSERT_EQ(p.draw_arc(160, 100, 35, 3, 0, 6.28, 10.0F / 35), 0);
    });
    for (const char* answer : {"y<Enter>", "<Enter>", "z<Enter>"}) {
        const auto session =
            run_from_loop(picture + "<F3>3<Enter><Right*40><Down*10><Left*5><Esc>" + answer);
        EXPECT_TRUE(same_pixels(kept, session->screen().video)) << answer;
    }
}

// Every extended key erases the preview and draws it again, so a key that
// moves nothing leaves the screen as it was.
TEST(EllipseTool, AKeyThatDoesNotMoveRedrawsThePreviewInPlace) {
    const std::string keys = centre + "<F3>1<Enter><Right*20><Down*7>";
    const auto before = run_from_loop(keys);
    for (const char* key : {"<F1>", "<Ins>", "<Alt+Q>"}) {
        const auto after = run_from_loop(keys + key);
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << key;
    }
    // Changing the step only changes the readout: the box stays at 160 plus or minus 20 and 100
    // plus or minus 7.
    const auto stepped = run_from_loop(keys + "<F7>5<Enter>");
    EXPECT_EQ(drawn_extent(*stepped), (Extent{140, 93, 180, 107}));
    EXPECT_EQ(stepped->row(25), title_and_readout("E L L I P S E !", "X180 Y107 | 5"));
}

// Typed answers are echoed after the question, letters in upper case. A refused colour is wiped
// from the field and the question stays.
TEST(EllipseTool, QuestionsStandAtTheirColumns) {
    struct Case {
        const char* keys;
        std::string row;
    };
    const Case cases[] = {
        {"<F3>", "1.GREEN 2.RED 3.BROWN ELLIPSE COLOR?"},
        {"<F3>3", "1.GREEN 2.RED 3.BROWN ELLIPSE COLOR? 3"},
        {"<F3>x<Enter>", "1.GREEN 2.RED 3.BROWN ELLIPSE COLOR?"},
        {"<F3>3<Enter>", title_and_readout("E L L I P S E !", "X  0 Y  0 | 1")},
        {"<F3>3<Enter><Enter>y", "ELLIPSE OK  (Y/N) Y"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_from_loop(c.keys)->row(25), c.row) << c.keys;
    EXPECT_EQ(run_from_loop("<Right*2><F3>")->pixel(2, 0), 3) << "the cursor shows while asked";
}

}  // namespace
}  // namespace zadiriz::testing
