// SPDX-License-Identifier: GPL-2.0-or-later
// The beeps and clicks of the drawing tools, way by way: every question and
// message has its beep, the circle's stop question its long tone, and the
// small commands their click.
#include "harness.h"

namespace zadiriz::testing {
namespace {

// The tones a script adds after the start, as their lengths in ticks; each
// must be the one frequency of the program's sounds.
std::vector<int> tool_tones(const std::string& keys) {
    const std::size_t start = run_from_loop("")->tones().size();
    const auto session = run_from_loop(keys);
    std::vector<int> ticks;
    for (std::size_t i = start; i < session->tones().size(); ++i) {
        EXPECT_EQ(session->tones()[i].frequency_hz, 870) << keys;
        ticks.push_back(session->tones()[i].ticks);
    }
    return ticks;
}

TEST(ToolSounds, EveryWayThroughEachToolSoundsAsAsked) {
    struct Case {
        const char* keys;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        // Line and box: colour question, title, confirmation, legend.
        {"<F10>1<Enter><Right*3><Enter>y<Enter>", {5, 5, 5, 5}},
        {"<F10><Esc>", {5, 5}},
        {"<F4>2<Enter><Down*2><Esc>n<Enter>", {5, 5, 5, 5}},
        {"<F4><Esc>", {5, 5}},
        // The step rate inside a tool: a beep per question, then its click.
        {"<F10>1<Enter><F7>0<Enter>2<Enter><Enter>n<Enter>", {5, 5, 5, 5, 1, 5, 5}},
        // Circle: title, colour beside the legend, start, the long stop
        // tone, aspect, confirmation, legend; a refusal asks with its tone.
        {"<Alt+3><Enter><Enter><Enter><Enter><Enter>y<Enter>", {5, 5, 5, 10, 5, 5, 5}},
        {"<Alt+3><Enter>1<Enter>7<Enter><Enter>9<Enter><Enter><Esc>", {5, 5, 5, 5, 10, 10, 5, 5}},
        {"<Alt+3><Right*2><Esc>", {5, 5}},
        // Ellipse: its click once the snapshot is taken.
        {"<F3>1<Enter><Right*4><Enter>y<Enter>", {5, 5, 1, 5, 5}},
        {"<F3><Esc>", {5, 5}},
        {"<F5>1<Enter>2<Enter>n<Enter>", {5, 5, 5, 5}},
        {"<F5>1<Enter><Esc>", {5, 5, 5}},
        {"<F9>1<Enter>2<Enter>x<Enter>L<Enter>n<Enter>", {5, 5, 5, 5, 5, 5}},
        {"<Ctrl+F8>1<Enter>0<Enter>5<Enter>h<Enter>n<Enter>", {5, 5, 5, 5, 5, 5}},
        {"<Alt+E>a<Enter>n<Enter>", {5, 5, 5}},
        {"<Alt+E><Enter><Right><Enter>y<Enter>", {5, 5, 5, 5}},
        {"<Alt+E><Esc>", {5, 5}},
        // Dot graphics: the colour question, the step rate's click and
        // help's click on the way back.
        {"<Alt+G><Alt+D>2<Enter><Right><F7>3<Enter><Alt+H><Esc><Esc>y<Enter>",
         {5, 5, 5, 5, 1, 1, 5, 5}},
        {"<Ctrl+F5>1<Enter>2<Enter>", {5, 1, 5}},
        {"<Ctrl+F5>1<Enter><Esc>", {5, 1, 5}},
        {"<Ctrl+F5><Esc>", {5, 5}},
        {"<Ctrl+F9>", {1}},
        {"<Ctrl+F10>", {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(tool_tones(c.keys), c.ticks) << c.keys;
}

}  // namespace
}  // namespace zadiriz::testing
