// SPDX-License-Identifier: GPL-2.0-or-later
// A back-end redraws when the screen's generation moves: every change to
// what is shown must move it, and what shows nothing new must not.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace zadiriz {
namespace {

// Shows nothing, but wants to know: keeps the generation of every screen
// handed to it, and answers every wait with a space.
class GenerationWatcher final : public Backend {
  public:
    // Each wait records the generation before it answers. The space comes back at once, so a
    // wait_key in the test returns and leaves its entry behind.
    std::optional<HostEvent> next_event(const ScreenState& screen, bool) override {
        seen.push_back(screen.generation);
        return HostEvent{HostEvent::Kind::key, Key::plain(' ')};
    }
    // Time spent in a tone or a pause also hands the screen over, so those generations are kept in
    // the same list, in the order they came.
    void pass_time(const ScreenState& screen, double) override {
        seen.push_back(screen.generation);
    }
    // The clock stands still and the pause below lasts no time, so no case depends on real time.
    double now_seconds() const override { return 0; }
    void start_tone(int, double) override {}
    double message_pause_seconds() const override { return 0; }

    std::vector<std::uint64_t> seen;
};

// One row of the table: make runs between two waits, and shows_anew says whether the generation
// must differ at the second.
struct Change {
    const char* what;
    std::function<void(Platform&)> make;
    bool shows_anew;
};

TEST(Redraw, EveryChangeToTheScreenAndNothingElseMovesTheGeneration) {
    // The top two bits of 0xC0 are the 3. Put with exclusive-or on the empty spot at (30, 30), it
    // turns 0 into 3; a block of zeros would change nothing there.
    const std::vector<std::uint8_t> block = {4, 0, 1, 0, 0xC0};  // one pixel of colour 3
    // The expected answers rest on the set-up in the loop below: (0, 0) already has colour 1, so
    // setting it to 1 is no change, and the fill at (100, 100) starts inside the box whose edge is
    // its boundary colour 3. Video memory ends at 16383, so a write at 16384 touches nothing.
    const Change changes[] = {
        {"a pixel", [](Platform& p) { p.set_pixel(5, 5, 2); }, true},
        {"a pixel off the screen", [](Platform& p) { p.set_pixel(-1, 5, 2); }, false},
        {"a pixel of the colour it had", [](Platform& p) { p.set_pixel(0, 0, 1); }, false},
        {"a line", [](Platform& p) { p.draw_line(0, 10, 50, 60, 3); }, true},
        {"a box", [](Platform& p) { p.draw_box(10, 10, 20, 20, 2); }, true},
        {"a filled box", [](Platform& p) { p.fill_box(10, 10, 20, 20, 2); }, true},
        {"an arc", [](Platform& p) { (void)p.draw_arc(100, 100, 20, 3, 0, 0, 1); }, true},
        {"a flood fill", [](Platform& p) { p.flood_fill(100, 100, 2, 3); }, true},
        {"a block put",
         [&block](Platform& p) { (void)p.put_block(30, 30, block, BlockAction::exclusive_or); },
         true},
        {"a block got",
         [](Platform& p) {
             std::vector<std::uint8_t> image;
             (void)p.get_block(0, 0, 9, 9, 1000, image);
         },
         false},
        {"display memory written",
         [](Platform& p) { p.write_video(100, std::vector<std::uint8_t>{0x55}); }, true},
        {"display memory past its end",
         [](Platform& p) { p.write_video(16384, std::vector<std::uint8_t>{1}); }, false},
        {"the background", [](Platform& p) { p.set_colours(4, std::nullopt); }, true},
        {"the palette", [](Platform& p) { p.set_colours(std::nullopt, 1); }, true},
        {"a clear screen", [](Platform& p) { p.clear_screen(); }, true},
        {"a character", [](Platform& p) { p.print("A"); }, true},
        {"a new line", [](Platform& p) { p.new_line(); }, true},
        {"the text position", [](Platform& p) { p.locate(5, 5); }, true},
        {"the text cursor", [](Platform& p) { p.show_text_cursor(true); }, true},
        {"the text screen", [](Platform& p) { p.set_text_mode(); }, true},
        {"the border", [](Platform& p) { p.set_text_colours(std::nullopt, std::nullopt, 9); },
         true},
        {"a kept screen put back",
         [](Platform& p) {
             // A copy, which carries the current generation with it. Clearing byte 0 removes the
             // pixel at (0, 0), so the pictures differ though the numbers agree; a restore that
             // merely copied the old number back would go unnoticed by a back-end.
             ScreenState kept = p.screen();
             kept.video[0] = 0;
             p.restore_screen(kept);
         },
         true},
        {"the same screen put back", [](Platform& p) { p.restore_screen(p.screen()); }, false},
        {"a tone", [](Platform& p) { (void)p.tone(440, 1); }, false},
        {"a message pause", [](Platform& p) { p.message_pause(); }, false},
        {"pixels read", [](Platform& p) { (void)p.read_pixel(1, 1); }, false},
    };
    // A new watcher and platform for each change, so no case sees what an earlier one drew.
    for (const Change& change : changes) {
        GenerationWatcher watcher;
        Drives drives;
        Platform platform(watcher, drives, {});
        platform.set_graphics_mode();
        platform.set_pixel(0, 0, 1);
        platform.draw_box(80, 80, 120, 120, 3);
        (void)platform.wait_key();
        change.make(platform);
        (void)platform.wait_key();
        // With a single entry, front and back would be the same element, and the cases that expect
        // no move would pass without testing anything.
        ASSERT_GE(watcher.seen.size(), 2u) << change.what;
        // Any difference counts as a move; neither its size nor its direction is tested.
        const bool moved = watcher.seen.back() != watcher.seen.front();
        EXPECT_EQ(moved, change.shows_anew) << change.what;
    }
}

}  // namespace
}  // namespace zadiriz
