// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer: its pages, paging, the way back to the picture, and help
// files that are missing, unreadable or oddly shaped.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness.h"
#include "platform/item_reader.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

// Copies the characters unchanged, so line ends, quotes and control bytes reach the file exactly
// as a case spells them.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Foreground on the blue background of the help screen.
constexpr std::uint8_t on_blue(int foreground) {
    // The foreground fills the low four bits and the background starts at bit 4, so on_blue(15) is
    // 15 + 16 = 31. A foreground above 15 would spill into the background bits.
    return static_cast<std::uint8_t>(foreground | (1 << 4));
}

// A key script that leaves a picture to come back to: the cursor moved, the
// other palette and another background.
const std::string drawing = "<Right*5><Down*3><F8><Alt+C><Alt+C>";

// For a one-digit page this is 11 characters, which is why the tests compare only the first 11 of
// a footer; the key hints come after them.
std::string row_of(int number) { return "PAGE " + std::to_string(number) + " OF 8"; }

// One made-up page covers the field rules: a comma splits a line in two, quotes keep a comma
// inside a field, and an empty line is a field of its own.
TEST(HelpViewer, ShowsTheFieldsOfAPageInTheirColours) {
    RunOptions options;
    // Drive C is searched before the data folder, so this page takes the place of the shipped page
    // 1.
    options.files = {{"RIR-1.HLP", bytes_of("TITLE\r\n"
                                            "SUBTITLE\r\n"
                                            "Alt-H    HELP\r\n"
                                            "SHORT\r\n"
                                            "    INDENTED LINE\r\n"
                                            "A,B\r\n"
                                            "\"Q, R\"\r\n"
                                            "\r\n"
                                            "LAST BODY\r\n"
                                            "FOOTER\r\n")}};
    const auto session = run_from_loop("<Alt+H>", options);
    ASSERT_EQ(session->screen().mode, ScreenMode::text);
    // The ten lines give eleven fields, since A,B counts twice. Title and subtitle take rows 1 and
    // 2, row 3 stays blank, and the eight body fields fill rows 4 to 11.
    const char* rows[] = {"TITLE", "SUBTITLE", "", "Alt-H    HELP", "SHORT", "INDENTED LINE", "A",
                          "B",     "Q, R",     "", "LAST BODY"};
    for (int row = 1; row <= 11; ++row) EXPECT_EQ(session->row(row), rows[row - 1]) << row;
    for (int row = 12; row <= 24; ++row) EXPECT_EQ(session->row(row), "") << row;
    EXPECT_EQ(session->row(25), "FOOTER") << "the last field is the footer";

    const auto& screen = session->screen();
    EXPECT_EQ(screen.cell(1, 1).attribute, on_blue(15));
    EXPECT_EQ(screen.cell(2, 1).attribute, on_blue(12));
    // The key column is nine characters wide here: "Alt-H" and four blanks, so HELP starts the
    // description at column 10.
    EXPECT_EQ(screen.cell(4, 1).attribute, on_blue(10)) << "key column";
    EXPECT_EQ(screen.cell(4, 9).attribute, on_blue(10)) << "key column";
    EXPECT_EQ(screen.cell(4, 10).attribute, on_blue(14)) << "description";
    EXPECT_EQ(screen.cell(5, 5).attribute, on_blue(10)) << "a short line is all key column";
    // Without its leading blanks, row 6 has the L of LINE in column 10, which must already be in
    // the description's colour.
    EXPECT_EQ(screen.cell(6, 10).attribute, on_blue(14)) << "the key column shifts left";
    EXPECT_EQ(screen.cell(25, 1).attribute, on_blue(12));
    EXPECT_EQ(screen.cell(20, 40).attribute, on_blue(15)) << "the screen is cleared in blue";
    EXPECT_FALSE(screen.text_cursor_visible);
}

// The keys are pressed once page 1 is open; page is the one that must then be showing.
struct PagingCase {
    const char* keys;
    int page;
};

TEST(HelpViewer, PagesBothWaysRoundTheEightFiles) {
    // Paging wraps at both ends: one minus from page 1 gives 8, and eight pluses pass 8 and return
    // to 1. The last two cases mix in keys that must not turn the page.
    const PagingCase cases[] = {
        {"", 1},
        {"+", 2},
        {"-", 8},
        {"--", 7},
        {"-+", 1},
        {"+-", 1},
        {"+++++++", 8},
        {"++++++++", 1},
        {"<Right>x<Enter><F1>", 1},
        {"<Space>-<Alt+H>", 8},
    };
    for (const PagingCase& c : cases) {
        const auto session = run_from_loop(std::string("<Alt+H>") + c.keys);
        EXPECT_EQ(session->screen().mode, ScreenMode::text) << c.keys;
        EXPECT_EQ(session->row(25).substr(0, 11), row_of(c.page)) << c.keys;
    }
}

TEST(HelpViewer, EscBringsBackThePictureAndItsColours) {
    const auto before = run_from_loop(drawing);
    // The three scripts leave from pages 1, 2 and 8, so the way back may not depend on the page
    // shown.
    for (const char* keys : {"<Alt+H><Esc>", "<Alt+H>++-<Esc>", "<Alt+H>-<Esc>"}) {
        const auto after = run_from_loop(drawing + keys);
        ASSERT_EQ(after->screen().mode, ScreenMode::graphics) << keys;
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << keys;
        EXPECT_EQ(after->screen().palette, 1) << keys;
        EXPECT_EQ(after->screen().background_colour, 2) << keys;
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(after->tones().empty());
        EXPECT_EQ(after->tones().back().ticks, 1) << "leaving clicks";
    }

    // The command loop waits without redrawing, and goes on as before.
    const auto moved = run_from_loop(drawing + "<Alt+H><Esc><Right>");
    // The drawing keys left the cursor at (5, 3). One step right must light (6, 3) and give (5, 3)
    // its old 0 back, which fails if help loses track of the pixel under the cursor.
    EXPECT_EQ(moved->program.cursor.x(), 6);
    EXPECT_EQ(moved->pixel(6, 3), 3);
    EXPECT_EQ(moved->pixel(5, 3), 0);
}

TEST(HelpViewer, AMissingFileIsReportedOnTheHelpScreen) {
    // Only pages 1 and 2 exist, so paging past them finds nothing.
    TempFolder data;
    // Page 1 has to be there because the start-up keys already pass through it.
    for (const char* name : {"RIR-1.HLP", "RIR-2.HLP"})
        fs::copy_file(fs::path(ZADIRIZ_SOURCE_DATA_DIR) / name, data.path() / name);
    RunOptions options;
    options.data_folder = data.path();

    // Two pluses ask for page 3 and one minus for page 8, so both directions run into a missing
    // file.
    for (const char* keys : {"<Alt+H>++", "<Alt+H>-"}) {
        const auto shown = run_from_loop(std::string("<Alt+H><Esc>") + keys, options);
        ASSERT_EQ(shown->screen().mode, ScreenMode::text) << keys;
        EXPECT_EQ(shown->row(12), "HELP FILE NOT FOUND!") << keys;
        EXPECT_EQ(shown->row(14), "HELP FILES MUST BE ON DEFAULT DRIVE!!");
        EXPECT_EQ(shown->row(18), "PRESS ANY KEY TO RESUME");
        EXPECT_EQ(shown->row(1), "") << "the page before it is gone";
    }

    // Uses the same options as the run after it, so the visit to help is the only difference
    // between the two pictures.
    const auto before = run_from_loop(drawing, options);
    const auto after = run_from_loop(drawing + "<Alt+H>++x", options);
    ASSERT_EQ(after->screen().mode, ScreenMode::graphics) << "any key brings back the picture";
    EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video));
    EXPECT_EQ(after->screen().palette, 1);
    EXPECT_EQ(after->screen().background_colour, 2);
}

// Only the rows listed are checked; each pair is a row number and its full text without trailing
// blanks.
struct ShapeCase {
    const char* name;
    std::string file;
    std::vector<std::pair<int, std::string>> rows;
};

TEST(HelpViewer, OddlyShapedFilesStayOnTheScreen) {
    std::string many_lines = "TITLE\r\nSUB\r\n";
    for (int i = 1; i <= 30; ++i) many_lines += "LINE " + std::to_string(i) + "\r\n";
    many_lines += "FOOTER\r\n";
    const std::string long_text(100, 'W');

    // Two fields are the least that make a page; with fewer, the file counts as not found.
    // Overlong lines are cut at 80 columns and do not wrap, so NEXT stays on row 5.
    const ShapeCase cases[] = {
        {"title and subtitle alone", "TITLE\r\nSUB\r\n", {{1, "TITLE"}, {2, "SUB"}, {25, ""}}},
        {"the title alone", "TITLE\r\n", {{12, "HELP FILE NOT FOUND!"}}},
        {"an empty file", "", {{12, "HELP FILE NOT FOUND!"}}},
        {"more body lines than rows",
         many_lines,
         {{1, "TITLE"}, {4, "LINE 1"}, {24, "LINE 21"}, {25, "FOOTER"}}},
        {"lines longer than the screen",
         long_text + "\r\n" + long_text + "\r\n" + long_text + "\r\nNEXT\r\n" + long_text + "\r\n",
         {{1, std::string(80, 'W')},
          {2, std::string(80, 'W')},
          {3, ""},
          {4, std::string(80, 'W')},
          {5, "NEXT"},
          {6, ""},
          {25, std::string(80, 'W')}}},
        {"the end-of-file byte ends the page",
         "TITLE\r\nSUB\r\nBODY\r\nFOOTER\r\n\x1AJUNK\r\nMORE\r\n",
         {{4, "BODY"}, {5, ""}, {25, "FOOTER"}}},
        {"no line end after the footer", "TITLE\r\nSUB\r\nFOOTER", {{4, ""}, {25, "FOOTER"}}},
    };
    for (const ShapeCase& c : cases) {
        RunOptions options;
        // The odd file is page 2, so start-up still goes through the shipped page 1 and only the
        // plus key meets it.
        options.files = {{"RIR-2.HLP", bytes_of(c.file)}};
        const auto session = run_from_loop("<Alt+H>+", options);
        ASSERT_EQ(session->screen().mode, ScreenMode::text) << c.name;
        for (const auto& [row, text] : c.rows) EXPECT_EQ(session->row(row), text) << c.name;

        // Whatever the page, the keys still work and lead back.
        const auto left = run_from_loop("<Alt+H>+x<Esc>", options);
        // On a page x does nothing and Esc leaves; on the not-found screen x itself leaves and Esc
        // reaches the command loop. Both must end in graphics.
        EXPECT_EQ(left->screen().mode, ScreenMode::graphics) << c.name;
        EXPECT_EQ(left->pixel(0, 0), 3) << c.name;
    }
}

TEST(HelpViewer, ADiskFailureIsRetriedAFewTimesOnly) {
    struct Case {
        int failures;  // before the file can be read; -1 for never
        bool shown;
        int attempts;
    };
    // One failure takes a second attempt and two take a third; the third failure in a row ends the
    // tries.
    for (const Case c : {Case{1, true, 2}, Case{2, true, 3}, Case{-1, false, 3}}) {
        // The fault function is copied along with the options, so the count is shared by pointer;
        // a plain captured int would leave this test reading 0.
        auto attempts = std::make_shared<int>(0);
        RunOptions options;
        options.fault = [attempts, c](FileOperation op, const fs::path& path) {
            // The drive's file is the attempt; the data folder's copy follows it.
            if (op != FileOperation::open_read || path.filename() != "RIR-2.HLP" ||
                path.parent_path() == fs::path(ZADIRIZ_SOURCE_DATA_DIR))
                return 0;
            // Counted before the comparison: with failures at 1, attempt 1 fails as 1 <= 1 and
            // attempt 2 goes through.
            ++*attempts;
            return c.failures < 0 || *attempts <= c.failures ? ENODEV : 0;
        };
        const auto session = run_from_loop("<Alt+H>+", options);
        // Checked before the second run below, which shares the counter and would raise it.
        EXPECT_EQ(*attempts, c.attempts) << c.failures;
        ASSERT_EQ(session->screen().mode, ScreenMode::text);
        if (c.shown) {
            EXPECT_EQ(session->row(25).substr(0, 11), row_of(2)) << c.failures;
        } else {
            // The data folder does hold this page, so a lasting disk failure must not be treated
            // like a file merely absent from the drive.
            EXPECT_EQ(session->row(12), "HELP FILE NOT FOUND!");
            EXPECT_EQ(session->row(18), "PRESS ANY KEY TO RESUME");
            const auto back = run_from_loop("<Alt+H>+x", options);
            EXPECT_EQ(back->screen().mode, ScreenMode::graphics);
        }
    }
}

// Checks the shipped files themselves, without running the program, against the layout limits the
// viewer keeps.
TEST(HelpFiles, EveryShippedPageFitsTheScreen) {
    for (int page = 1; page <= 8; ++page) {
        const std::string name = "RIR-" + std::to_string(page) + ".HLP";
        std::ifstream in(fs::path(ZADIRIZ_SOURCE_DATA_DIR) / name, std::ios::binary);
        // A file that cannot be opened gives an empty vector, which the next check reports by
        // name.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << name;

        std::size_t lines = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ++lines;
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " line " << lines;
            }
        }
        EXPECT_EQ(bytes.back(), '\n') << name;

        ItemReader reader(bytes);
        std::vector<std::string> fields;
        std::string field;
        while (!reader.at_end()) {
            // An assertion, so that a read error ends the test instead of looping on a reader that
            // may not advance.
            ASSERT_EQ(reader.read_text(field), 0);
            fields.push_back(field);
        }
        EXPECT_EQ(fields.size(), lines) << name << ": a comma outside quotes splits a line";
        // Must come before the subtraction below: the size is unsigned, so 2 - 3 would wrap to a
        // huge number.
        ASSERT_GE(fields.size(), 3u) << name;
        // Title, subtitle and footer are the three fields outside the body; rows 4 to 24 leave 21
        // for the rest.
        EXPECT_LE(fields.size() - 3, 21u) << name << ": more body lines than rows 4 to 24";
        for (const std::string& text : fields) EXPECT_LE(text.size(), 80u) << name << ": " << text;
        const std::string& footer = fields.back();
        EXPECT_EQ(footer.substr(0, 11), row_of(page)) << name;
        for (const char* key : {"<+>", "<->", "<Esc>"})
            EXPECT_NE(footer.find(key), std::string::npos) << name << " footer lacks " << key;
    }
}

}  // namespace
}  // namespace zadiriz::testing
