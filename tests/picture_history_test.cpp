// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's history across commands: every change the user keeps
// passes through one entry, once per command, and nothing else does.
#include <vector>

#include "formats/picture_format.h"
#include "harness.h"
#include "pattern_fixtures.h"

namespace zadiriz::testing {
namespace {

// Plays scripted key sequences through whole sessions and checks which of them the picture's
// history reports as kept changes. run_recording hooks the history before the keys run, so each
// report lands in a Recorded that the test reads once the session comes back. One test compares
// the number of reports over many commands, accepted and refused. The other looks inside a single
// report, at its two pictures and its two cursor positions.
struct Recorded {
    std::vector<KeptChange> changes;
};

std::unique_ptr<Session> run_recording(const std::string& keys, Recorded& recorded,
                                       RunOptions options = {}) {
    // This replaces a before_run the caller has set. The hook holds `recorded` by reference, so
    // the tests declare it before the session and it outlives that.
    options.before_run = [&recorded](Program& program) {
        program.history.on_kept_change = [&recorded](const KeptChange& change) {
            recorded.changes.push_back(change);
        };
    };
    return run_from_loop(keys, std::move(options));
}

TEST(PictureHistory, EveryKeptChangePassesTheOneEntryOnce) {
    const std::string dot = "<Right*3><Down*2><F5>2<Enter>3<Enter>y<Enter>";
    const std::string block = "<Ctrl+F7><Right*9><Down*9><Enter>";
    const std::string line = "<F10>1<Enter><Right*5><Down*5><Enter>y<Enter>";
    struct Case {
        const char* what;
        std::string keys;
        std::size_t kept;
    };
    // `kept` counts reports over the whole script, its set-up included. Erase all gives 3: a dot,
    // the accepted erase, a second dot, and nothing for the refused erase.
    const Case cases[] = {
        {"a line kept", "<F10>1<Enter><Right*9><Enter>y<Enter>", 1},
        {"a line refused", "<F10>1<Enter><Right*9><Enter>n<Enter>", 0},
        {"a box, then an ellipse",
         "<F4>2<Enter><Right*9><Down*9><Enter><Enter>" +
             std::string("<Ctrl+PgDn><F3>3<Enter><Right*9><Enter>y<Enter>"),
         2},
        {"a circle", "<Ctrl+PgDn><Alt+3><Right*9><Enter>1<Enter><Enter><Enter><Enter>y<Enter>", 1},
        {"paint", dot, 1},
        {"spray", "<Ctrl+PgDn><F9>1<Enter>3<Enter>D<Enter>y<Enter>", 1},
        {"erase all, kept and refused",
         dot + "<Alt+E>A<Enter>y<Enter>" + dot + "<Alt+E>A<Enter>n<Enter>", 3},
        {"text", "<Ctrl+PgDn><Alt+T>1<Enter>1<Enter>AB<Esc>y<Enter>", 1},
        {"text refused", "<Ctrl+PgDn><Alt+T>1<Enter>1<Enter>AB<Esc>n<Enter>", 0},
        {"dot graphics", "<Alt+G><Alt+D>2<Enter><Right*5><Esc>y<Enter>", 1},
        {"dot graphics refused", "<Alt+G><Alt+D>2<Enter><Right*5><Esc>n<Enter>", 0},
        {"a dot at the cursor", "<Right*3><F10>1<Enter><Enter>y<Enter>", 1},
        {"a stamp", line + "<Ctrl+Home><Alt+S><Right*5><Down*5><Enter><Ctrl+PgDn><Alt+O>y<Enter>",
         2},
        {"an XOR stamp and its undoing",
         dot + "<Ctrl+Home><Alt+S><Right*5><Down*5><Enter>" +
             std::string("<Ctrl+PgDn><Alt+P><Alt+P>"),
         3},
        {"the block's tools",
         block + "<Ctrl+F8>1<Enter>3<Enter>B<Enter>y<Enter><Ctrl+F5>1<Enter>2<Enter><Ctrl+F9><Ctrl+"
                 "F10>",
         4},
        {"a picture loaded", "<Ctrl+F1>y<Enter>other<Enter>", 1},
        {"nothing drawn", "<Right*5><F1><F1><F7>3<Enter><Down><F8><Alt+C><Ctrl+End><Ctrl+Home>", 0},
        {"help, the directory, the print screen",
         "<Alt+H>+<Esc><Alt+D>C<Enter><Enter><Ctrl+F2><Enter><Enter><Enter>", 0},
        {"a save", dot + "<F2>n<Enter>y<Enter>", 1},
        {"the block itself and a pattern", block + "<Alt+S><Right*4><Enter>", 0},
    };
    VideoMemory other{};
    other.fill(0x55);
    for (const Case& c : cases) {
        Recorded recorded;
        RunOptions options;
        options.files = {{"OTHER.PIC", picture_file_bytes(other)}};
        const auto session = run_recording(c.keys, recorded, std::move(options));
        // A script that stalls inside a prompt could still match its count, above all a count of
        // 0, so the session has to be back in the loop.
        EXPECT_TRUE(session->in_command_loop()) << c.what;
        EXPECT_EQ(recorded.changes.size(), c.kept) << c.what;
    }
}

TEST(PictureHistory, AChangeHoldsTheDrawingAreaBeforeAndAfterAndTheCursor) {
    Recorded recorded;
    const auto session =
        run_recording("<Right*2><F10>1<Enter><Right*5><Down*3><Enter>y<Enter><Right>", recorded);
    // Stops here if nothing was recorded, as changes[0] needs an element. The closing <Right> is
    // covered too: a report for it would make the count 2.
    ASSERT_EQ(recorded.changes.size(), 1u);
    const KeptChange& change = recorded.changes[0];
    EXPECT_EQ(change.cursor_before, (Point{2, 0}));
    EXPECT_EQ(change.cursor_after, (Point{7, 3}));
    EXPECT_EQ(read_pixel(change.before, 2, 0), 3) << "the cursor as the loop showed it";
    // (4, 1) lies between the line's ends (2, 0) and (7, 3), so a 0 shows that the earlier picture
    // was taken before the line was drawn.
    EXPECT_EQ(read_pixel(change.before, 4, 1), 0);
    EXPECT_EQ(read_pixel(change.after, 2, 0), 1) << "the line's end";
    // The cursor inverts what is under it with 3: over blank 0 it reads 3, over the line's colour
    // 1 it reads 2.
    EXPECT_EQ(read_pixel(change.after, 7, 3), 1 ^ 3) << "the cursor over the line's other end";
    for (int x = 0; x < screen_width; ++x)
        for (int y = drawing_area_bottom + 1; y < screen_height; ++y)
            ASSERT_EQ(read_pixel(change.after, x, y), 0) << "the band is no drawing";
    // The last move kept nothing; the picture now is the change's after.
    VideoMemory now = drawing_area(session->screen().video);
    // Moves the cursor back in the local copy: blank again at (8, 3), where the last <Right> left
    // it, and inverted over the line's end at (7, 3).
    set_pixel(now, 8, 3, 0);
    set_pixel(now, 7, 3, 1 ^ 3);
    EXPECT_TRUE(same_pixels(change.after, now));
}

}  // namespace
}  // namespace zadiriz::testing
