// SPDX-License-Identifier: GPL-2.0-or-later
// The line and box tools: colour question, rubber band, confirmation.
#include "tool_checks.h"

namespace zadiriz::testing {
namespace {

// A box in colour 1 from (0, 0) to (20, 20), which the previews below cross;
// the cursor is back at (0, 0) afterwards.
const std::string picture = "<F4>1<Enter><Right*20><Down*20><Enter><Enter>";

// One tool run, split so that the same start can be replayed with the tool and without it. The
// tool's keys stop just before the answer, so each test run appends its own. The cursor fields are
// the expected end position for every answer, kept or discarded.
struct Figure {
    const char* name;
    std::string moves_before;  // to where the tool starts
    std::string tool_keys;     // from the tool's key to the confirmation
    std::string moves_after;   // what the cursor does meanwhile, without the tool
    std::function<void(Platform&)> draw;
    int cursor_x, cursor_y;
};

// The line leaves the cursor at its far end (10, 5), so the run without the tool must make the
// same moves. The box puts it back on its anchor (3, 2), so that run makes none. The box's far
// corner comes from the moves: 3 + 10 - 2 = 11 across and 2 + 25 = 27 down.
std::vector<Figure> figures() {
    return {
        {"line", "", "<F10>2<Enter><Right*10><Down*5><Enter>", "<Right*10><Down*5>",
         [](Platform& p) { p.draw_line(10, 5, 0, 0, 2); }, 10, 5},
        {"box", "<Right*3><Down*2>", "<F4>3<Enter><Right*10><Down*25><Left*2><Enter>", "",
         [](Platform& p) { p.draw_box(11, 27, 3, 2, 3); }, 3, 2},
    };
}

// Both figures cross the box already in the picture, so a discard that merely blanked the figure's
// pixels would leave gaps in that box and fail the comparison.
TEST(LineAndBox, EveryAnswerButNKeepsTheFigureAndNBringsThePictureBack) {
    const char* keep[] = {"y<Enter>", "Y<Enter>", "x<Enter>", "<Enter>"};
    // Esc discards by itself, while a letter takes effect with Enter.
    const char* discard[] = {"n<Enter>", "N<Enter>", "<Esc>"};
    for (const Figure& f : figures()) {
        const std::string start = picture + f.moves_before;
        auto baseline = run_from_loop(start + f.moves_after);
        // A copy, because the draw callback works on a Platform it can change and this picture
        // must stay without the figure.
        const VideoMemory untouched = baseline->platform.video();
        // The expected picture comes from a direct draw call on the run without the tool, so it
        // does not depend on the tool's own keys.
        const VideoMemory kept = with_figure(*baseline, f.draw);
        for (const char* answer : keep) {
            const auto session = run_from_loop(start + f.tool_keys + answer);
            EXPECT_TRUE(same_pixels(kept, session->screen().video)) << f.name << " " << answer;
            EXPECT_EQ(session->program.cursor.x(), f.cursor_x) << f.name;
            EXPECT_EQ(session->program.cursor.y(), f.cursor_y) << f.name;
            EXPECT_TRUE(session->in_command_loop()) << f.name;
        }
        for (const char* answer : discard) {
            const auto session = run_from_loop(start + f.tool_keys + answer);
            EXPECT_TRUE(same_pixels(untouched, session->screen().video)) << f.name << " " << answer;
            EXPECT_EQ(session->program.cursor.x(), f.cursor_x) << f.name;
            EXPECT_EQ(session->program.cursor.y(), f.cursor_y) << f.name;
        }
    }
}

// The first Enter accepts the colour and the second fixes the far end before any move, so both
// ends are (7, 0).
TEST(LineAndBox, EnterAtOnceGivesTheSinglePixelAtTheAnchor) {
    for (const char* tool : {"<F10>", "<F4>"}) {
        const auto session =
            run_from_loop(std::string("<Right*7>") + tool + "2<Enter><Enter>y<Enter>");
        EXPECT_EQ(drawn_extent(*session), (Extent{7, 0, 7, 0})) << tool;
        // The cursor inverts the pixel under it by XOR with 3, so colour 2 reads as 1 here.
        EXPECT_EQ(session->pixel(7, 0), 2 ^ 3) << tool << ": the cursor shows on it";
    }
}

TEST(LineAndBox, EscAtTheColourQuestionChangesNothing) {
    // A refused digit first: the question stays until Esc.
    for (const char* keys :
         {"<F10><Esc>", "<F4><Esc>", "<F10>7<Enter><Esc>", "<F4>-<Enter><Esc>"}) {
        // Both runs stand at (3, 4), so the cursor looks the same in each and any difference comes
        // from the tool.
        const auto before = run_from_loop("<Right*3><Down*4>");
        const auto after = run_from_loop(std::string("<Right*3><Down*4>") + keys);
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << keys;
        EXPECT_TRUE(after->in_command_loop()) << keys;
    }
}

TEST(LineAndBox, QuestionsAndTitlesStandAtTheirColumns) {
    struct Case {
        const char* keys;
        std::string row;
    };
    // The rows are compared whole, so spaces count. A refused 4 is cleared from the row, a typed q
    // shows as Q, and Esc while the box is being stretched leads to the same confirmation as
    // Enter.
    const std::string legend = "1.GREEN 2.RED 3.BROWN ";
    const Case cases[] = {
        {"<F10>", legend + "LINE COLOR?"},
        {"<F10>2", legend + "LINE COLOR? 2"},
        {"<F10>4<Enter>", legend + "LINE COLOR?"},
        {"<F10>2<Enter><Right*4>", title_and_readout("L I N E ! ", "X  4 Y  0 | 1")},
        {"<F10>2<Enter><Enter>", "LINE OK  (Y/N)"},
        {"<F10>2<Enter><Enter>q", "LINE OK  (Y/N) Q"},
        {"<F4>", legend + "BOX COLOR?"},
        {"<F4>1", legend + "BOX COLOR? 1"},
        {"<F4>1<Enter>", title_and_readout("B O X !", "X  0 Y  0 | 1")},
        {"<F4>1<Enter><Esc>n", "BOX OK  (Y/N) N"},
    };
    for (const Case& c : cases) EXPECT_EQ(run_from_loop(c.keys)->row(25), c.row) << c.keys;
}

TEST(LineAndBox, TheCursorShowsDuringTheBoxColourQuestionOnly) {
    // On the empty background the cursor reads as 0 ^ 3 = 3, and 0 means it is hidden.
    EXPECT_EQ(run_from_loop("<Right*5><F4>")->pixel(5, 0), 3);
    EXPECT_EQ(run_from_loop("<Right*5><F10>")->pixel(5, 0), 0);
    EXPECT_EQ(run_from_loop("<Right*5><F4>1<Enter>")->pixel(5, 0), 0);
}

// The preview follows the cursor; a key that is neither a move nor F7 only
// erases it, until the next move.
TEST(LineAndBox, AKeyThatDoesNotMoveErasesThePreview) {
    for (const char* tool : {"<F10>", "<F4>"}) {
        const std::string drawn = std::string("<Down*3>") + tool + "1<Enter><Right*4><Down>";
        const auto preview = run_from_loop(drawn);
        EXPECT_EQ(drawn_extent(*preview), (Extent{0, 3, 4, 4})) << tool;
        // Five characters are enough to tell the titles apart and leave out the readout, which
        // changes with the cursor.
        EXPECT_EQ(preview->row(25).substr(0, 5), std::string(tool) == "<F10>" ? "L I N" : "B O X")
            << "the tool goes on";
        const auto erased = run_from_loop(drawn + "<F1>");
        EXPECT_EQ(drawn_extent(*erased), Extent{}) << tool;
        // F1 leaves anchor and cursor alone, so one Right goes from (4, 4) to (5, 4) and the whole
        // figure returns.
        const auto back = run_from_loop(drawn + "<F1><Right>");
        EXPECT_EQ(drawn_extent(*back), (Extent{0, 3, 5, 4})) << tool;
    }
}

// Unlike after F1, the preview returns as soon as the rate is accepted, without a move.
TEST(LineAndBox, TheStepRateCanBeSetInsideAndThePreviewComesBack) {
    const auto asking = run_from_loop("<F10>1<Enter><Right*4><F7>");
    EXPECT_EQ(asking->row(25), title_and_readout("L I N E !", "STEP RATE"));
    EXPECT_EQ(drawn_extent(*asking), Extent{});
    const auto set = run_from_loop("<F10>1<Enter><Right*4><F7>3<Enter>");
    EXPECT_EQ(drawn_extent(*set), (Extent{0, 0, 4, 0}));
    EXPECT_EQ(set->row(25), title_and_readout("L I N E ! ", "X  4 Y  0 | 3"));
    // The new rate applies to the next move: 4 + 3 = 7.
    const auto moved = run_from_loop("<F10>1<Enter><Right*4><F7>3<Enter><Right>");
    EXPECT_EQ(drawn_extent(*moved), (Extent{0, 0, 7, 0}));
}

}  // namespace
}  // namespace zadiriz::testing
