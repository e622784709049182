// SPDX-License-Identifier: GPL-2.0-or-later
// The window's mouse puts the drawing cursor on a pixel exactly as the
// cursor keys would have moved it there, step or no step, wherever the
// cursor keys move it; everywhere else the program does not see it.
#include <gtest/gtest.h>

#include "harness.h"

namespace zadiriz::testing {
namespace {

struct Pointing {
    std::size_t before_key;  // the pointer moves before this key of the script
    int x, y;
};

// Keys from a script, with the mouse's moves between them.
class PointerBackend final : private ScriptedKeys, public BackendDecorator {
  public:
    PointerBackend(std::string_view script, std::vector<Pointing> pointings)
        : ScriptedKeys(script), BackendDecorator(scripted), pointings_(std::move(pointings)) {}
    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        if (next_ < pointings_.size() && pointings_[next_].before_key == keys_taken_) {
            const Pointing& p = pointings_[next_++];
            return HostEvent{HostEvent::Kind::pointer, {}, p.x, p.y};
        }
        auto event = BackendDecorator::next_event(screen, wait);
        if (event) ++keys_taken_;
        return event;
    }

  private:
    std::vector<Pointing> pointings_;
    std::size_t next_ = 0;
    std::size_t keys_taken_ = 0;
};

struct MouseRun {
    // `script` follows start_keys; the pointings count its keys from there.
    MouseRun(const std::string& script, std::vector<Pointing> pointings)
        : backend(start_keys + script, shifted(std::move(pointings))),
          platform(backend, drives, {}),
          program(platform) {
        drives.mount('C', folder.path());
        drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
        program.run();
    }
    static std::vector<Pointing> shifted(std::vector<Pointing> pointings) {
        const std::size_t start = parse_key_script(start_keys, "keys").size();
        for (Pointing& p : pointings) p.before_key += start;
        return pointings;
    }
    TempFolder folder;
    Drives drives;
    PointerBackend backend;
    Platform platform;
    Program program;
};

std::size_t keys_in(const std::string& script) { return parse_key_script(script, "keys").size(); }

TEST(Mouse, MovesTheCursorAsTheCursorKeysWouldWhereTheyMoveIt) {
    struct Case {
        const char* name;
        std::string before;  // keys, then the pointer moves to (x, y)
        int x, y;
        std::string after;
        std::string keyboard;  // the same with cursor keys
    };
    const Case cases[] = {
        // The step does not apply; the readout follows.
        {"command loop", "<F7>10<Enter>", 100, 50, "", "<F7>10<Enter><Right*10><Down*5>"},
        {"a line's preview", "<F10>1<Enter>", 40, 30, "", "<F10>1<Enter><Right*40><Down*30>"},
        {"a line drawn", "<F10>1<Enter>", 40, 30, "<Enter>y<Enter>",
         "<F10>1<Enter><Right*40><Down*30><Enter>y<Enter>"},
        {"a box after a step", "<F4>2<Enter><Right*3>", 60, 20, "<Enter>y<Enter>",
         "<F4>2<Enter><Right*60><Down*20><Enter>y<Enter>"},
        {"the erase tool", "<F10>3<Enter><Right*50><Down*50><Enter>y<Enter><Alt+E>", 10, 10,
         "<Enter>y<Enter>",
         "<F10>3<Enter><Right*50><Down*50><Enter>y<Enter><Alt+E><Left*40><Up*40><Enter>y<Enter>"},
        {"the block", "<Ctrl+F7>", 30, 40, "", "<Ctrl+F7><Right*30><Down*40>"},
        // A key code the keyboard never gives is a key, not the mouse.
        {"a key script's code 255", "<Right*3>", 3, 0, "<Down*2><Code:255>", "<Right*3><Down*2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MouseRun mouse(c.before + c.after, {{keys_in(c.before), c.x, c.y}});
        const auto keyboard = run_from_loop(c.keyboard);
        EXPECT_EQ(std::pair(mouse.program.cursor.x(), mouse.program.cursor.y()),
                  std::pair(keyboard->program.cursor.x(), keyboard->program.cursor.y()));
        EXPECT_TRUE(same_pixels(keyboard->screen().video, mouse.platform.screen().video));
    }
}

TEST(Mouse, QuestionsAndOtherScreensDoNotSeeIt) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"a colour question", "<F10>", "1<Enter><Right*5><Enter>y<Enter>"},
        {"a confirmation", "<F10>1<Enter><Right*5><Enter>", "y<Enter>"},
        {"the print command", "<Ctrl+F2>", "<Esc><Right>"},
        {"help", "<Alt+H>", "<Esc><Right>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MouseRun mouse(c.before + c.after, {{keys_in(c.before), 200, 100}});
        const auto keyboard = run_from_loop(c.before + c.after);
        EXPECT_EQ(std::pair(mouse.program.cursor.x(), mouse.program.cursor.y()),
                  std::pair(keyboard->program.cursor.x(), keyboard->program.cursor.y()));
        EXPECT_TRUE(same_pixels(keyboard->screen().video, mouse.platform.screen().video));
    }
}

}  // namespace
}  // namespace zadiriz::testing
