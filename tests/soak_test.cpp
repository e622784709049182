// SPDX-License-Identifier: GPL-2.0-or-later
// A seeded random soak: tens of thousands of keys across every command,
// with what the command loop relies on checked after each command.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "harness.h"
#include "platform/frame.h"

namespace zadiriz::testing {
namespace {

// Every key of the command loop's table, keys that must do nothing, and the
// answers that prompts take.
std::vector<std::string> soak_alphabet() {
    std::vector<std::string> keys;
    for (int code = 59; code <= 68; ++code) keys.push_back("<Code:" + std::to_string(code) + ">");
    for (int code = 94; code <= 103; ++code) keys.push_back("<Code:" + std::to_string(code) + ">");
    for (const char* key :
         {"<Alt+3>", "<Ctrl+Home>", "<Ctrl+End>", "<Ctrl+PgDn>", "<Ctrl+PgUp>", "<Up>",
          "<Down>",  "<Left>",      "<Right>",    "<Home>",      "<End>",       "<PgUp>",
          "<PgDn>",  "<Alt+E>",     "<Alt+T>",    "<Alt+I>",     "<Alt+O>",     "<Alt+P>",
          "<Alt+S>", "<Alt+D>",     "<Alt+G>",    "<Alt+C>",     "<Alt+H>",     "<Alt+F>",
          "<Alt+L>", "<Ins>",       "<Del>",      "<Shift+F3>",  "<Alt+F5>"})
        keys.push_back(key);
    for (const char* key : {"<Enter>", "<Esc>", "<Backspace>", "<Tab>", "y", "n", "0", "1", "2",
                            "3", "4", "9", ".", "-", "a", "x", "z", " "})
        for (int weight = 0; weight < 3; ++weight) keys.push_back(key);
    return keys;
}

TEST(Soak, RandomKeysKeepTheCommandLoopSound) {
    const char* seed_text = std::getenv("ZADIRIZ_SOAK_SEED");
    const unsigned seed = seed_text ? static_cast<unsigned>(std::strtoul(seed_text, nullptr, 10))
                                    : std::random_device{}();
    SCOPED_TRACE("soak seed " + std::to_string(seed) + " (set ZADIRIZ_SOAK_SEED to repeat)");
    std::mt19937 random(seed);
    const std::vector<std::string> alphabet = soak_alphabet();
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    constexpr int total_keys = 40000;
    constexpr int keys_per_run = 2000;
    int commands_checked = 0;
    const std::vector<ScriptItem> start = parse_key_script(start_keys, "start");
    for (int done = 0; done < total_keys; done += keys_per_run) {
        std::string keys;
        for (int i = 0; i < keys_per_run; ++i) keys += alphabet[pick(random)];
        std::vector<ScriptItem> rest = parse_key_script(keys, "soak");
        TempFolder folder;
        // A key that ends the program (the exit command, say) starts the
        // next program on the keys that are left.
        for (int program_number = 0; !rest.empty(); ++program_number) {
            std::vector<ScriptItem> script = start;
            script.insert(script.end(), rest.begin(), rest.end());
            Drives drives;
            drives.mount('C', folder.path());
            drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
            HeadlessBackend backend(script);
            Platform platform(backend, drives, {});
            Program program(platform);
            std::string failure;
            program.after_command = [&](const Program& p) {
                ++commands_checked;
                if (!failure.empty()) return;
                const Cursor& cursor = p.cursor;
                if (cursor.x() < 0 || cursor.x() > 319 || cursor.y() < 0 || cursor.y() > 191)
                    failure = "cursor outside the drawing area";
                else if (p.platform.screen().mode != ScreenMode::graphics)
                    failure = "the command loop is not on the graphics screen";
                if (!failure.empty())
                    failure += " with " + std::to_string(backend.keys_left()) +
                               " keys left in run " + std::to_string(done / keys_per_run) +
                               ", program " + std::to_string(program_number);
            };
            program.run();
            ASSERT_EQ(failure, "");
            // The dumps of whatever screen the program ended on.
            IndexedFrame frame;
            render_frame(platform.screen(), {}, frame);
            ASSERT_EQ(frame.pixels.size(), static_cast<std::size_t>(frame.width * frame.height));
            const std::string text = screen_text_utf8(platform.screen());
            ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
            const std::size_t left = backend.keys_left();
            if (left >= rest.size()) break;
            rest.erase(rest.begin(), rest.end() - static_cast<std::ptrdiff_t>(left));
        }
    }
    // Most keys are answers inside commands; a few hundred commands at least.
    EXPECT_GT(commands_checked, total_keys / 100);
}

}  // namespace
}  // namespace zadiriz::testing
