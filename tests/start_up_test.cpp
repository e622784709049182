// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen, the monochrome refusal and the way into drawing.
#include "harness.h"

namespace zadiriz::testing {
namespace {

// Follows the program from its first screen to the drawing loop by feeding it scripted keys and
// reading back the screen, cursor and tones it leaves. An empty script stops at the first wait for
// a key, which is how the title and the refusal are caught while still showing. Longer scripts
// leave the title with one key, answer the setup questions with setup_keys and then move the
// cursor, so its position tells whether a key was lost or taken twice.
std::string repeat(unsigned char c, int n) { return std::string(n, static_cast<char>(c)); }

TEST(TitleScreen, IsDrawnCellByCellWithItsColours) {
    const auto session = run("");
    const ScreenState& screen = session->screen();
    ASSERT_EQ(screen.mode, ScreenMode::text);
    const std::string side = "\xB0" + std::string(76, ' ') + "\xB0";
    // Rows are compared as raw character bytes. Trailing blanks are dropped, so an empty row reads
    // as "", but the blanks in a side row stay because a frame character follows them.
    const std::vector<std::string> rows = {"\xB0" + repeat(178, 76) + "\xB0", side, side,
                                           "\xB0" + repeat(177, 76) + "\xB0"};
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(session->row(row), rows[row - 1]) << "row " << row;
    EXPECT_EQ(session->row(7), rows[3]);
    EXPECT_EQ(session->row(11), rows[3]);
    EXPECT_EQ(session->row(16), rows[3]);
    EXPECT_EQ(session->row(23), rows[0]);
    EXPECT_EQ(session->row(24), "");
    struct Text {
        int row, column, attribute;
        std::string text;
    };
    // Rows and columns count from 1. In an attribute the low four bits are the text colour and the
    // next three the background; 0xDF is 0x5F with the top bit, blinking, added.
    const Text texts[] = {
        {17, 7, 0x5F, "Requirements:  IBM-PC/XT  128K RAM   PC-DOS 2.0/2.1"},
        {18, 22, 0x5F, "COLOR GRAPHICS CARD AND COLOR MONITOR"},
        {19, 22, 0x5F, "Help Files: RIR-1.HLP/RIR-8.HLP   <ON DEFAULT DRIVE>"},
        {20, 22, 0x5F, "Font Files: ZIDO-1.FNT/ZIDO-8.FNT <ON DEFAULT DRIVE>"},
        {21, 7, 0x5E, "Options:       DOT GRAPHICS PRINTER WITH APPROPRIATE"},
        {22, 22, 0x5E, "GRAPHIC SCREEN DUMP SOFTWARE LOADED"},
        {25, 24, 0xDF, "PRESS  ANY  KEY  TO  CONTINUE"},
    };
    for (const Text& text : texts) {
        EXPECT_EQ(session->row(text.row).substr(text.column - 1, text.text.size()), text.text);
        for (std::size_t i = 0; i < text.text.size(); ++i)
            EXPECT_EQ(screen.cell(text.row, text.column + static_cast<int>(i)).attribute,
                      text.attribute)
                << "row " << text.row << " column " << text.column + static_cast<int>(i);
    }
    EXPECT_EQ(screen.cell(1, 1).attribute, 0x5C) << "frame in light red on magenta";
    EXPECT_EQ(screen.border_colour, 5);
    EXPECT_FALSE(screen.text_cursor_visible);
    ASSERT_EQ(session->tones().size(), 1u);
    EXPECT_EQ(session->tones()[0].ticks, 1) << "the title ends with a click";
}

// F10 and Alt+H arrive as a two-part code. If only the first part were taken, the second would
// answer the first setup question and the cursor would not end at 1.
TEST(TitleScreen, AnyKeyLeavesItAndAnExtendedKeyIsConsumedWhole) {
    for (const char* key : {"<Space>", "<F10>", "x", "<Alt+H>"}) {
        const auto session = run(std::string(key) + setup_keys + "<Right>");
        EXPECT_EQ(session->screen().mode, ScreenMode::graphics) << key;
        EXPECT_EQ(session->program.cursor.x(), 1) << key << ": the next key moves the cursor";
    }
}

TEST(TitleScreen, KeysTypedAheadAreKeptForLater) {
    const auto session = run("a" + setup_keys + "<Right><Right><Down>");
    EXPECT_EQ(session->program.cursor.x(), 2);
    EXPECT_EQ(session->program.cursor.y(), 1);
}

// The first run has no keys and stays on the message; the second has three, of which the first
// ends the program and two must remain unread.
TEST(Monochrome, OnlyTheRefusalIsShownAndAnyKeyEnds) {
    RunOptions monochrome;
    monochrome.monochrome = true;
    const auto waiting = run("", monochrome);
    EXPECT_EQ(waiting->row(12),
              std::string(16, ' ') + "This Program Requires the COLOR GRAPHICS CARD!");
    EXPECT_EQ(waiting->row(15), std::string(23, ' ') + "PRESS ANY KEY TO RETURN TO SYSTEM");
    EXPECT_EQ(waiting->screen().cell(12, 17).attribute, 0x1E);
    EXPECT_TRUE(waiting->tones().empty());

    const auto ended = run("<Space><Right><Right>", monochrome);
    EXPECT_EQ(ended->screen().mode, ScreenMode::text);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(ended->row(row), "") << "cleared at the end";
    EXPECT_EQ(ended->backend.keys_left(), 2u) << "the program ended at the first key";
}

TEST(StartUp, EntersDrawingWithTheCursorTheLegendAndTheReadout) {
    const auto session = run_from_loop("");
    const Program& program = session->program;
    EXPECT_EQ(session->screen().mode, ScreenMode::graphics);
    EXPECT_EQ(program.cursor.x(), 0);
    EXPECT_EQ(program.cursor.y(), 0);
    EXPECT_EQ(program.cursor.step(), 1);
    // The cursor is drawn by flipping the pixel's colour with 3, so on the blank picture 0 becomes
    // 3.
    EXPECT_EQ(session->pixel(0, 0), 3) << "the cursor shows at (0, 0)";
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1");
    EXPECT_EQ(session->screen().palette, 0);
    EXPECT_EQ(session->screen().background_colour, 0);
}

}  // namespace
}  // namespace zadiriz::testing
