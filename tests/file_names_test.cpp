// SPDX-License-Identifier: GPL-2.0-or-later
// The file-name check, typed on the graphics screen.
#include "interaction/file_names.h"

#include "harness.h"

namespace zadiriz::testing {
namespace {

// Each case types one key script into a freshly built headless program, lets parse_file_name read
// it from the program's input, and compares the outcome and the base name with what the case
// expects.
TEST(FileNames, AcceptsRejectsAndEscapesAsTyped) {
    using Outcome = FileNameAnswer::Outcome;
    struct Case {
        const char* keys;
        Outcome outcome;
        const char* base_name;
    };
    // Eight characters pass and nine are rejected, but "A:ABCDEFGH" passes with ten, so the drive
    // prefix is not counted. Rejected and escaped answers carry an empty name, as does an accepted
    // bare Enter, so only the outcome tells them apart.
    const Case cases[] = {{"house<Enter>", Outcome::accepted, "HOUSE"},
                          {"<Enter>", Outcome::accepted, ""},
                          {"ABCDEFGH<Enter>", Outcome::accepted, "ABCDEFGH"},
                          {"ABCDEFGHI<Enter>", Outcome::rejected, ""},
                          {"A:ABCDEFGH<Enter>", Outcome::accepted, "A:ABCDEFGH"},
                          {"MY.PIC<Enter>", Outcome::rejected, ""},
                          {"ab<Esc>", Outcome::escaped, ""},
                          {"A B*?<Enter>", Outcome::accepted, "A B*?"},
                          {"X:Y:<Enter>", Outcome::accepted, "X:Y:"}};
    for (const Case& c : cases) {
        Drives drives;
        HeadlessBackend backend(parse_key_script(c.keys, "t"));
        Platform platform(backend, drives, {});
        Program program(platform);
        platform.set_graphics_mode();
        const FileNameAnswer answer = parse_file_name(program.input);
        EXPECT_EQ(answer.outcome, c.outcome) << c.keys;
        EXPECT_EQ(answer.base_name, c.base_name) << c.keys;
    }
}

}  // namespace
}  // namespace zadiriz::testing
