// SPDX-License-Identifier: GPL-2.0-or-later
// What the program tells the host of the open picture after each command,
// which a window shows in its title: the picture's name, marked while the
// drawing differs from what was last saved or loaded.
#include <gtest/gtest.h>

#include "harness.h"
#include "picture_fixtures.h"

namespace zadiriz::testing {
namespace {

TEST(DocumentTitle, NamesThePictureAndMarksAnUnsavedChange) {
    const std::string line = "<F10>1<Enter><Right*20><Down*5><Enter>y<Enter>";
    const std::vector<std::uint8_t> stripes(16384, 0x33);
    struct Case {
        const char* what;
        std::string keys;
        const char* document;
    };
    const Case cases[] = {
        {"the command loop reached", start_keys, "DEFAULT.PIC"},
        {"a line drawn", start_keys + line, "DEFAULT.PIC*"},
        {"the cursor moved only", start_keys + "<Right*5><Down*2>", "DEFAULT.PIC"},
        {"a line drawn and saved", start_keys + line + "<F2>n<Enter>y<Enter>", "DEFAULT.PIC"},
        {"a line drawn and undone", start_keys + line + "<Ctrl+Z>", "DEFAULT.PIC"},
        {"a line drawn, then a picture loaded", start_keys + line + "<Ctrl+F1>y<Enter>HOUSE<Enter>",
         "HOUSE.PIC"},
        {"a change to the loaded picture", start_keys + "<Ctrl+F1>y<Enter>HOUSE<Enter>" + line,
         "HOUSE.PIC*"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.files = {{"HOUSE.PIC", picture_file(16384, stripes)}};
        const auto session = run(c.keys, options);
        ASSERT_TRUE(session->in_command_loop()) << c.what;
        EXPECT_EQ(session->document(), c.document) << c.what;
    }
}

// A question still to come in the same command shows the title as it is
// after the save or the load: no mark under "RESTART PROGRAM", the name
// over the first help page.
TEST(DocumentTitle, FollowsASaveOrLoadBeforeTheCommandEnds) {
    const std::string line = "<F10>1<Enter><Right*20><Down*5><Enter>y<Enter>";
    const std::vector<std::uint8_t> stripes(16384, 0x33);
    RunOptions options;
    options.files = {{"HOUSE.PIC", picture_file(16384, stripes)}};
    EXPECT_EQ(run(start_keys + line + "<F2>n<Enter>", options)->document(), "DEFAULT.PIC");
    EXPECT_EQ(run("<Space>HOUSE<Enter>y<Enter><Enter>", options)->document(), "HOUSE.PIC");
}

}  // namespace
}  // namespace zadiriz::testing
