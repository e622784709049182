// SPDX-License-Identifier: GPL-2.0-or-later
// Long host names under short aliases: the rule on a table of folders, then
// the listing, loading, saving over and the recovery file on a real drive.
#include "platform/short_names.h"

#include <algorithm>

#include "harness.h"
#include "picture_fixtures.h"
#include "shell/recovery_file.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

TEST(ShortAliases, FollowTheRuleOnAFolder) {
    struct Case {
        std::vector<std::string> folder;
        std::map<std::string, std::string> aliases;
    };
    const Case cases[] = {
        // Short names, eight characters included, have none.
        {{"PAINTING.PIC", "house.pic", "A.B", "NOEXT", "name."}, {}},
        {{"holiday-2024.pic", "my drawing.pic", "TOO.PICX", "LONGNAME9.PIC"},
         {{"holiday-2024.pic", "HOLIDA~1.PIC"},
          {"my drawing.pic", "MYDRAW~1.PIC"},
          {"TOO.PICX", "TOO~1.PIC"},
          {"LONGNAME9.PIC", "LONGNA~1.PIC"}}},
        // Numbered in byte order of the long names, whatever the listing's
        // order; a real short name is passed over.
        {{"holiday-2025.pic", "HOLIDA~2.PIC", "holiday-2024.pic", "Holiday 2023.pic"},
         {{"Holiday 2023.pic", "HOLIDA~1.PIC"},
          {"holiday-2024.pic", "HOLIDA~3.PIC"},
          {"holiday-2025.pic", "HOLIDA~4.PIC"}}},
        {{"holida~1.pic", "holiday-2024.pic"}, {{"holiday-2024.pic", "HOLIDA~2.PIC"}}},
        // The last dot starts the extension; invalid characters are left
        // out, and the extension may be empty.
        {{"a.b.c.d", "x+y=z[12].pic", "caf\xC3\xA9 au lait.pic", "long name without"},
         {{"a.b.c.d", "ABC~1.D"},
          {"x+y=z[12].pic", "XYZ12~1.PIC"},
          {"caf\xC3\xA9 au lait.pic", "CAFAUL~1.PIC"},
          {"long name without", "LONGNA~1"}}},
        // Hidden names and names with no valid character get none.
        {{".HOUSE.PIC.1234.zadiriz-new", ".pic", "\xC3\xA9\xC3\xA9.pic", "++.pic", "=.p"}, {}},
        // From ten on the stem gives way to the number.
        {{"picture-01.pic", "picture-02.pic", "picture-03.pic", "picture-04.pic", "picture-05.pic",
          "picture-06.pic", "picture-07.pic", "picture-08.pic", "picture-09.pic", "picture-10.pic",
          "picture-11.pic", "PICTU~11.PIC"},
         {{"picture-01.pic", "PICTUR~1.PIC"},
          {"picture-02.pic", "PICTUR~2.PIC"},
          {"picture-03.pic", "PICTUR~3.PIC"},
          {"picture-04.pic", "PICTUR~4.PIC"},
          {"picture-05.pic", "PICTUR~5.PIC"},
          {"picture-06.pic", "PICTUR~6.PIC"},
          {"picture-07.pic", "PICTUR~7.PIC"},
          {"picture-08.pic", "PICTUR~8.PIC"},
          {"picture-09.pic", "PICTUR~9.PIC"},
          {"picture-10.pic", "PICTU~10.PIC"},
          {"picture-11.pic", "PICTU~12.PIC"}}},
    };
    for (const Case& c : cases) {
        std::string folder;
        for (const std::string& name : c.folder) folder += name + " ";
        EXPECT_EQ(short_aliases(c.folder), c.aliases) << folder;
        // No alias is ever a real short name of the folder.
        for (const auto& [name, alias] : short_aliases(c.folder)) {
            for (const std::string& other : c.folder) {
                std::string known = other;
                for (char& ch : known) ch = static_cast<char>(std::toupper(ch));
                EXPECT_FALSE(is_short_name(other) && known == alias) << alias;
            }
        }
    }
}

// A picture file whose first pixel row carries `mark`.
Bytes marked_picture(std::uint8_t mark) {
    Bytes image(16384, 0);
    std::fill_n(image.begin(), 80, mark);
    return picture_file(0x4000, image);
}

TEST(ShortAliases, ReachTheLongNamedFileFromEveryCommand) {
    RunOptions options;
    options.files = {{"holiday-2024.pic", marked_picture(0x55)},
                     {"my drawing.pic", marked_picture(0xAA)},
                     {"HOLIDA~1.PIC", marked_picture(0xFF)},
                     {"PAINTING.PIC", marked_picture(0x11)}};

    const auto listed = run_from_loop("<Alt+D>C<Enter>", options);
    EXPECT_EQ(listed->row(1), "HOLIDA~1.PIC HOLIDA~2.PIC MYDRAW~1.PIC PAINTING.PIC");

    // Ctrl+F1 under the alias reads the long-named file.
    const std::string load = start_keys + "<Ctrl+F1>y<Enter>HOLIDA~2<Enter>";
    const auto loaded = run(load, options);
    EXPECT_EQ(loaded->pixel(5, 0), 1) << "holiday-2024.pic, not HOLIDA~1.PIC";
    EXPECT_EQ(loaded->pixel(200, 0), 1);

    // Saving over the alias replaces the long-named file; no short file is made.
    const auto saved = run(load + "<F2>n<Enter>y<Enter>", options);
    const Bytes file = saved->folder.read("holiday-2024.pic");
    ASSERT_EQ(file.size(), 16392u);
    EXPECT_EQ(file[7 + 40], 0x55) << "the picture as it was loaded";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(saved->folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"HOLIDA~1.PIC", "PAINTING.PIC", "holiday-2024.pic",
                                               "my drawing.pic"}));

    // A new save under a name no file has makes that short name.
    const auto renamed = run(load + "<F2>y<Enter>MYDRAW~2<Enter>y<Enter>", options);
    EXPECT_EQ(renamed->folder.read("MYDRAW~2.PIC").size(), 16392u);
    EXPECT_EQ(renamed->folder.read("my drawing.pic"), marked_picture(0xAA));
}

TEST(ShortAliases, TheRecoveryFilePassesOverThem) {
    RunOptions options;
    options.files = {{"holiday-2024.pic", marked_picture(0x55)},
                     {"holiday-2025.pic", marked_picture(0xAA)}};
    // The picture is HOLIDA~1.PIC, whose first recovery name is itself.
    const auto session = run(start_keys + "<Ctrl+F1>y<Enter>HOLIDA~1<Enter><Ctrl+F10>", options);
    ASSERT_TRUE(session->program.drawing_changed_since_saved());
    const auto kept = keep_unsaved_drawing(session->program);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->failure, 0);
    EXPECT_EQ(kept->name, "HOLIDA~3.PIC");
    EXPECT_EQ(session->folder.read("holiday-2024.pic"), marked_picture(0x55));
    EXPECT_EQ(session->folder.read("holiday-2025.pic"), marked_picture(0xAA));
    EXPECT_EQ(session->folder.read("HOLIDA~3.PIC").size(), 16392u);
}

}  // namespace
}  // namespace zadiriz::testing
