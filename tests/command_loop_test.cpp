// SPDX-License-Identifier: GPL-2.0-or-later
// The command loop: its key table, the moves, F1, F8, Alt+C and the jumps.
#include "shell/command_loop.h"

#include "harness.h"

namespace zadiriz::testing {
namespace {

TEST(KeyTable, KeysOutsideTheTableLeaveEverythingAsItWas) {
    // A run with no further key is the measure. Getting into the loop already draws and sounds
    // tones, so a key is idle when it adds nothing to them, not when there are none.
    const auto before = run_from_loop("");
    const char* idle_keys[] = {"a",          "Z",           "7",
                               "<Enter>",    "<Esc>",       "<Backspace>",
                               "<Tab>",      "<Ins>",       "<Del>",
                               "<Shift+F1>", "<Shift+F10>", "<Alt+F1>",
                               "<Alt+F10>",  "<Ctrl+F6>",   "<Alt+Q>",
                               "<Alt+W>",    "<Alt+Z>",     "<Alt+M>",
                               "<Alt+1>",    "<Ctrl+Left>", "<Ctrl+Break>",
                               "<Code:200>", "<Char:0>"};
    for (const char* key : idle_keys) {
        const auto after = run_from_loop(key);
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << key;
        // Catches a key that only clicks and leaves the picture alone.
        EXPECT_EQ(after->tones().size(), before->tones().size()) << key;
        EXPECT_EQ(after->screen().palette, 0) << key;
    }
}

// The mouse is an event of its own: no key code stands for it, 255 no more
// than any other code outside the table, also where a tool's figure follows
// the cursor (the command loop's case is the mouse test's).
TEST(KeyTable, NoKeyCodeMovesTheCursorLikeTheMouse) {
    // Each place first moves the cursor to (5, 3) and then opens a tool, so any step taken for one
    // of the codes shows as another position.
    const std::string places[] = {"<Right*5><Down*3><F10>1<Enter>", "<Right*5><Down*3><Ctrl+F7>",
                                  "<Right*5><Down*3><Alt+G>"};
    for (const std::string& place : places) {
        for (const char* key : {"<Code:255>", "<Code:254>", "<Code:200>"}) {
            const auto after = run_from_loop(place + key);
            EXPECT_EQ(std::pair(after->program.cursor.x(), after->program.cursor.y()),
                      std::pair(5, 3))
                << place << key;
        }
    }
}

TEST(KeyTable, EveryCodeIsListedOnceAndF6IsNotCtrlF6) {
    std::vector<int> codes;
    for (const CommandKey& key : command_keys()) {
        // The count comes before the push, so a code is compared with the earlier entries only,
        // and a duplicate is reported under the name of its second entry.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), key.code), 0) << key.name;
        codes.push_back(key.code);
    }
    EXPECT_EQ(find_command(99), nullptr) << "Ctrl+F6 does nothing";
}

// The keys in `setup` bring the cursor to its starting place, `key` is the move under test, and
// `x` and `y` are where it must end.
struct MoveCase {
    const char* setup;
    const char* key;
    int x, y;
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its keys
    // instead of dumping its bytes.
    friend void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.setup << c.key; }
};

class Moves : public ::testing::TestWithParam<MoveCase> {};

// A diagonal moves two across and one down or up: <Home> from (160, 100) ends at (158, 99). Past
// the top or bottom only the row wraps, so (50, 0) goes to (48, 191). Past a side the row jumps as
// well, to 191 going up and 0 going down: <Home> from (1, 50) ends at (319, 191), not in row 49. A
// straight move that overshoots lands on the opposite edge and drops the rest: with step 10, the
// twentieth <Down> would reach 200 and gives 0.
TEST_P(Moves, FollowTheEdgeRules) {
    const MoveCase& c = GetParam();
    const auto session = run_from_loop(std::string(c.setup) + c.key);
    EXPECT_EQ(session->program.cursor.x(), c.x);
    EXPECT_EQ(session->program.cursor.y(), c.y);
    EXPECT_EQ(session->pixel(c.x, c.y), 3) << "the cursor shows at its new place";
}

// <Ctrl+End> puts the cursor at (319, 191), <Ctrl+PgDn> at (160, 100).
INSTANTIATE_TEST_SUITE_P(
    EightMoves, Moves,
    ::testing::Values(
        MoveCase{"", "<Up>", 0, 191}, MoveCase{"", "<Down>", 0, 1}, MoveCase{"", "<Left>", 319, 0},
        MoveCase{"", "<Right>", 1, 0}, MoveCase{"<Ctrl+End>", "<Right>", 0, 191},
        MoveCase{"<Ctrl+End>", "<Down>", 319, 0}, MoveCase{"<Ctrl+End><Up>", "<Down>", 319, 191},
        MoveCase{"<Ctrl+End><Left>", "<Right>", 319, 191},
        MoveCase{"<F7>10<Enter><Right*5>", "<Left*6>", 319, 0},
        MoveCase{"<F7>10<Enter>", "<Down*20>", 0, 0},
        MoveCase{"<F7>10<Enter>", "<Right*31>", 310, 0},
        MoveCase{"<Down*50><Right>", "<Home>", 319, 191}, MoveCase{"<Right*50>", "<Home>", 48, 191},
        MoveCase{"<Ctrl+PgDn>", "<Home>", 158, 99}, MoveCase{"<Ctrl+PgDn>", "<PgUp>", 162, 99},
        MoveCase{"<Ctrl+End><Left>", "<PgUp>", 0, 191}, MoveCase{"<Right*4>", "<PgUp>", 6, 191},
        MoveCase{"<Down*100>", "<End>", 319, 0},
        MoveCase{"<Ctrl+End><Up*101><Left*318>", "<End>", 319, 0},
        MoveCase{"<Ctrl+End><Left>", "<PgDn>", 0, 0},
        MoveCase{"<Ctrl+End><Left*100>", "<PgDn>", 221, 0},
        MoveCase{"<Ctrl+PgDn>", "<End>", 158, 101}, MoveCase{"<F7>10<Enter>", "<Home><PgDn>", 0, 0},
        MoveCase{"", "<Ctrl+Home>", 0, 0}, MoveCase{"<Right*9>", "<Ctrl+PgUp>", 160, 100}));

TEST(Moves, TheReadoutKeepsItsFieldsWhateverTheValues) {
    // From (319, 191) the first <Right> wraps to 0 and the other four reach 4; three <Up> give
    // 188. Numbers are padded to three places, so 188 stands right against its Y.
    const auto session = run_from_loop("<Ctrl+End><Right*5><Up*3>");
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  4 Y188 | 1");
}

// The cursor is drawn by inverting a pixel with XOR 3, so inverting it again takes it away. A move
// inverts the old place whether or not the cursor shows there: normally that erases it, but after
// F1 it draws.
TEST(CursorToggle, F1HidesAndAMoveLeavesTheInvertedPixelBehind) {
    const auto hidden = run_from_loop("<Ctrl+PgDn><F1>");
    EXPECT_EQ(hidden->pixel(160, 100), 0);
    const auto shown_again = run_from_loop("<Ctrl+PgDn><F1><F1>");
    EXPECT_EQ(shown_again->pixel(160, 100), 3);
    const auto moved = run_from_loop("<Ctrl+PgDn><F1><Right>");
    EXPECT_EQ(moved->pixel(160, 100), 3) << "old value 0 XOR 3 stays";
    EXPECT_EQ(moved->pixel(161, 100), 3);
    // A jump leaves the old place by the same rule as a step, so (0, 0) keeps its pixel here too.
    const auto jumped = run_from_loop("<F1><Ctrl+End>");
    EXPECT_EQ(jumped->pixel(0, 0), 3);
    EXPECT_EQ(jumped->pixel(319, 191), 3);
}

TEST(Palette, F8SwitchesThePaletteAndTheLegendAndTwiceRestoresThem) {
    const auto once = run_from_loop("<F8>");
    EXPECT_EQ(once->screen().palette, 1);
    EXPECT_EQ(once->row(25), "1.CYAN 2.MAGENTA 3.WHITE X  0 Y  0 | 1");
    // The last tone is the key's own click, one tick long.
    EXPECT_EQ(once->tones().back().ticks, 1);
    const auto twice = run_from_loop("<F8><F8>");
    const auto never = run_from_loop("");
    // The palette is kept apart from the video memory, so equal pixels alone would not show that
    // it went back.
    EXPECT_EQ(twice->screen().palette, 0);
    EXPECT_TRUE(same_pixels(never->screen().video, twice->screen().video));
}

// The legends are as long as each other, so F8 covers one with the other
// and the readout the last move left stands beside it.
TEST(Palette, F8SwitchesTheLegendAndKeepsTheReadout) {
    EXPECT_EQ(run_from_loop("<Right><F8>")->row(25), "1.CYAN 2.MAGENTA 3.WHITE X  1 Y  0 | 1");
    // The readout starts at column 26. "1.CYAN 2.MAGENTA 3.WHITE" takes 24 columns and the green
    // legend's words only 21, so its trailing blanks are needed to wipe out the ITE of WHITE.
    EXPECT_EQ(run_from_loop("<Right><F8><F8>")->row(25), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1");
}

TEST(Background, AltCStepsThroughSixteenColoursAndBack) {
    EXPECT_EQ(run_from_loop("<Alt+C>")->screen().background_colour, 1);
    EXPECT_EQ(run_from_loop("<Alt+C*15>")->screen().background_colour, 15);
    // The sixteenth press goes from 15 back to 0, and the full turn must not have spilled over
    // into the palette.
    const auto full_turn = run_from_loop("<Alt+C*16>");
    EXPECT_EQ(full_turn->screen().background_colour, 0);
    EXPECT_EQ(full_turn->screen().palette, 0);
}

}  // namespace
}  // namespace zadiriz::testing
