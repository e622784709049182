// SPDX-License-Identifier: GPL-2.0-or-later
// The names an unsaved drawing is kept under when a signal ends the program:
// eight characters at most, so the program can load them again.
#include "shell/recovery_file.h"

#include <gtest/gtest.h>

namespace zadiriz {
namespace {

TEST(RecoveryFile, NamesFitTheProgramsOwnNames) {
    struct Case {
        const char* picture;
        int number;
        const char* name;
    };
    const Case cases[] = {{"DEFAULT.PIC", 1, "DEFAUL~1.PIC"}, {"HOUSE.PIC", 1, "HOUSE~1.PIC"},
                          {"A:HOUSE.PIC", 2, "HOUSE~2.PIC"},  {"ABCDEFGH.PIC", 12, "ABCDE~12.PIC"},
                          {"C:X.PIC", 999, "X~999.PIC"},      {".PIC", 3, "~3.PIC"}};
    for (const Case& c : cases)
        EXPECT_EQ(recovery_name(c.picture, c.number), c.name) << c.picture << " " << c.number;
}

}  // namespace
}  // namespace zadiriz
