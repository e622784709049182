// SPDX-License-Identifier: GPL-2.0-or-later
#include "harness.h"

namespace zadiriz::testing {
namespace {

// The cursor is moved to x 5 before the mark, so the band read back below can only come from the
// marked picture, not from a fresh start.
TEST(ToolUndo, RestoresTheWholeShownScreenAndCanBeRestoredAgain) {
    auto session = run_from_loop("<Right*5>");
    Program& program = session->program;
    Platform& platform = session->platform;
    platform.draw_line(0, 0, 319, 150, 2);
    program.history.mark();
    const VideoMemory taken = platform.video();

    // Filling down to y 199 also overwrites the text band below the drawing area.
    platform.fill_box(0, 0, 319, 199, 1);
    platform.set_colours(9, 1);
    program.history.take_back();
    EXPECT_TRUE(same_pixels(taken, platform.video()));
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  5 Y  0 | 1")
        << "the band comes back too";
    EXPECT_EQ(platform.screen().background_colour, 9) << "colours are not part of it";
    // Taking back must not use up the stored picture: it works after a second fill, and once more
    // with nothing left to change.
    platform.fill_box(0, 0, 319, 199, 3);
    program.history.take_back();
    program.history.take_back();
    EXPECT_TRUE(same_pixels(taken, platform.video()));
}

// Each 8192-byte bank of CGA graphics memory shows 100 lines of 80 bytes, so bytes 8000 to 8191
// are never displayed. 0x11, written after the mark, must survive; a restore of the whole memory
// would bring 0xAA back.
TEST(ToolUndo, LeavesTheUndisplayedBytesAlone) {
    auto session = run_from_loop("");
    Platform& platform = session->platform;
    const std::vector<std::uint8_t> marks(192, 0xAA);
    platform.write_video(8000, marks);
    session->program.history.mark();
    platform.write_video(8000, std::vector<std::uint8_t>(192, 0x11));
    session->program.history.take_back();
    EXPECT_EQ(platform.video()[8000], 0x11);
    EXPECT_EQ(platform.video()[16383], 0);
}

}  // namespace
}  // namespace zadiriz::testing
