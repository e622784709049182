// SPDX-License-Identifier: GPL-2.0-or-later
// The print command: the clean screen and its waits.
#include "harness.h"

namespace zadiriz::testing {
namespace {

// Moves the cursor from (0, 0) to (4, 6) without drawing a pixel. The two constants below must
// follow this script if it changes.
const std::string drawing = "<Right*4><Down*6>";
constexpr int cursor_x = 4, cursor_y = 6;

// What the screen must show when the script runs out of keys: the text of row 25, and whether the
// drawing cursor is visible.
struct WaitCase {
    const char* keys;
    const char* band;
    bool cursor_shown;
};

TEST(PrintCommand, EachWaitShowsItsScreen) {
    // Each script stops at one wait of the command. Enter, p and F1 all lead from the first prompt
    // to the printer message, and Enter or x leads on from there to the clean screen.
    for (const WaitCase& c : {
             WaitCase{"<Ctrl+F2>", "Alt H>HELP  Esc>ABORT  Enter>continue", true},
             WaitCase{"<Ctrl+F2><Enter>", "READY PRINTER AND PRESS <Enter>", false},
             WaitCase{"<Ctrl+F2>p", "READY PRINTER AND PRESS <Enter>", false},
             WaitCase{"<Ctrl+F2><F1>", "READY PRINTER AND PRESS <Enter>", false},
             WaitCase{"<Ctrl+F2><Enter><Enter>", "", false},
             WaitCase{"<Ctrl+F2><Enter>x", "", false},
         }) {
        const auto session = run_from_loop(drawing + c.keys);
        EXPECT_EQ(session->row(25), c.band) << c.keys;
        // Over the empty picture a visible cursor reads as colour 3 and a hidden one leaves 0.
        EXPECT_EQ(session->pixel(cursor_x, cursor_y), c.cursor_shown ? 3 : 0) << c.keys;
    }

    // During the last wait nothing but the picture is on the screen.
    const auto clean = run_from_loop(drawing + "<Ctrl+F2><Enter><Enter>");
    // The script draws nothing, so the clean screen must equal blank video memory; a leftover
    // cursor or band would show as a difference.
    EXPECT_TRUE(same_pixels(VideoMemory{}, clean->screen().video));
    EXPECT_EQ(clean->tones().back().ticks, 1) << "a click announces the clean screen";
}

TEST(PrintCommand, EveryWayOutLeavesTheDrawingAsItWas) {
    const auto before = run_from_loop(drawing);
    // One way out for each wait, then one through the help page, where the first Esc closes the
    // page and the second aborts at the prompt.
    for (const char* keys : {"<Ctrl+F2><Esc>", "<Ctrl+F2><Enter><Esc>", "<Ctrl+F2><Enter><Enter>y",
                             "<Ctrl+F2><Alt+H><Esc><Esc>"}) {
        const auto after = run_from_loop(drawing + keys);
        // Pixels are worth comparing only in graphics mode, so a run left on a text screen stops
        // the test here.
        ASSERT_EQ(after->screen().mode, ScreenMode::graphics) << keys;
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << keys;
        EXPECT_EQ(after->tones().back().ticks, 1) << keys << ": it ends with a click";
    }
    // The loop goes on waiting: the next key is a command again.
    const auto moved = run_from_loop(drawing + "<Ctrl+F2><Esc><Right>");
    // One step right of 4 gives 5, so the key moved the cursor and was not swallowed by the print
    // command.
    EXPECT_EQ(moved->program.cursor.x(), cursor_x + 1);
}

TEST(PrintCommand, AltHShowsThePrintingPageAndComesBackToThePrompt) {
    const auto help = run_from_loop(drawing + "<Ctrl+F2><Alt+H>");
    ASSERT_EQ(help->screen().mode, ScreenMode::text);
    EXPECT_EQ(help->row(25).substr(0, 11), "PAGE 3 OF 8");

    // This Esc closes the page alone: the prompt is back in the band and the command has not been
    // aborted.
    const auto back = run_from_loop(drawing + "<Ctrl+F2><Alt+H><Esc>");
    ASSERT_EQ(back->screen().mode, ScreenMode::graphics);
    EXPECT_EQ(back->row(25), "Alt H>HELP  Esc>ABORT  Enter>continue");
    EXPECT_EQ(back->pixel(cursor_x, cursor_y), 3);

    // Without the page, the help viewer's messages, then the prompt again.
    TempFolder no_help;
    RunOptions options;
    // An empty folder, so the help file can't be found. It has to outlive both runs that use these
    // options.
    options.data_folder = no_help.path();
    const auto missing = run_from_loop(drawing + "<Ctrl+F2><Alt+H>", options);
    EXPECT_EQ(missing->row(12), "HELP FILE NOT FOUND!");
    // The x dismisses the message and is not taken as an answer to the prompt, which would have
    // led on to the printer message.
    const auto resumed = run_from_loop(drawing + "<Ctrl+F2><Alt+H>x", options);
    EXPECT_EQ(resumed->row(25), "Alt H>HELP  Esc>ABORT  Enter>continue");
}

}  // namespace
}  // namespace zadiriz::testing
