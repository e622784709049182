// SPDX-License-Identifier: GPL-2.0-or-later
// The directory command: its listing, its three messages and the way back.
#include "files/directory_listing.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "harness.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

// Builds a PC text attribute: the low four bits are the foreground, 4 << 4 is the red background
// and the top bit is blinking. Foregrounds of 16 and above mean the blinking form, as in BASIC: 30
// gives 14 with the blink bit, 0xCE, while 15 gives 0x4F.
constexpr std::uint8_t on_red(int foreground) {
    return static_cast<std::uint8_t>((foreground & 15) | (4 << 4) | (foreground & 16 ? 0x80 : 0));
}

// "DIRECTORY FOR DRIVE A:", six blanks, the number between single blanks,
// then "  BYTES FREE".
bool is_free_space_row(const std::string& row, char letter) {
    // The amount depends on the machine's disk, so only its form is checked: up to seven digits,
    // or one digit with up to six decimals and an exponent. The seven blanks are the six fixed
    // ones and the number's own leading blank.
    const std::regex shape(std::string("DIRECTORY FOR DRIVE ") + letter +
                           R"(:       (\d{1,7}|\d(\.\d{1,6})?E\+\d\d)   BYTES FREE)");
    return std::regex_match(row, shape);
}

TEST(SinglePrecisionPrint, PlainBelowTenMillionElseExponent) {
    const std::pair<double, const char*> cases[] = {
        {0, " 0 "},
        {2.0 * 512 * 354, " 362496 "},
        {9999999, " 9999999 "},
        {9999999.6, " 1E+07 "},
        {10000000, " 1E+07 "},
        {12000000, " 1.2E+07 "},
        {12345678, " 1.234568E+07 "},
        {123456789012.0, " 1.234568E+11 "},
        {-5, "-5 "},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(single_precision_print(value), text) << value;
}

TEST(DirectoryCommand, ListsOnlyTheNamesTheProgramCanOpen) {
    TempFolder drive;
    // lower.pic in three cases is one name to the program, listed once;
    // long names under their aliases; eight characters are a name of its own.
    for (const char* name :
         {"HOUSE.PIC", "X.PTN", "lower.pic", "LOWER.PIC", "LoWeR.pIc", "B.P", "C.PAT", "D.PIC",
          "E.PIC", "NOEXT", "READ.TXT", "PAINTING.PIC", "LONGNAME9.PIC", "TOO.PICX", "PIC"})
        drive.write(name, {1, 2, 3});
    // A folder is left out even though its name has a fitting extension.
    fs::create_directory(drive.path() / "DIR.PIC");
    RunOptions options;
    options.drives = {{'A', drive.path()}};

    // A lower-case letter is drive A.
    const auto session = run_from_loop("<Alt+D>a<Enter>", options);
    ASSERT_EQ(session->screen().mode, ScreenMode::text);
    // A name is padded to eight characters and its extension to three, so with the dot an entry
    // takes 12 columns and a blank separates it from the next. The order is alphabetical. NOEXT,
    // READ.TXT and PIC have no fitting extension and do not appear.
    EXPECT_EQ(session->row(1),
              "B       .P   C       .PAT D       .PIC E       .PIC HOUSE   .PIC LONGNA~1.PIC");
    EXPECT_EQ(session->row(2), "LOWER   .PIC PAINTING.PIC TOO~1   .PIC X       .PTN")
        << "six entries a row";
    EXPECT_EQ(session->row(3), "");
    EXPECT_TRUE(is_free_space_row(session->row(4), 'A')) << session->row(4);
    EXPECT_EQ(session->row(5), "");
    // The 26 blanks put the prompt's first letter in column 27, the cell whose attribute is
    // checked below.
    EXPECT_EQ(session->row(25), std::string(26, ' ') + "PRESS ANY KEY TO CONTINUE");

    const ScreenState& screen = session->screen();
    EXPECT_EQ(screen.cell(1, 1).attribute, on_red(15));
    EXPECT_EQ(screen.cell(4, 1).attribute, on_red(10));
    EXPECT_EQ(screen.cell(25, 27).attribute, on_red(30)) << "blinking yellow";
    EXPECT_EQ(screen.border_colour, 4);
    // Taking back() of an empty list is undefined, so the test stops here if nothing has sounded.
    ASSERT_FALSE(session->tones().empty());
    EXPECT_EQ(session->tones().back().frequency_hz, 970);
    EXPECT_EQ(session->tones().back().ticks, 5);
}

TEST(DirectoryCommand, SixEntriesFillARowExactly) {
    TempFolder drive;
    for (const char* name : {"A.PIC", "B.PIC", "C.PIC", "D.PIC", "E.PIC", "F.PIC"})
        drive.write(name, {});
    RunOptions options;
    options.drives = {{'B', drive.path()}};
    const auto session = run_from_loop("<Alt+D>B<Enter>", options);
    // Six entries of 12 characters and five blanks between them make 77.
    EXPECT_EQ(session->row(1).size(), 77u);
    EXPECT_EQ(session->row(2), "") << "no second line end after a full row";
    EXPECT_TRUE(is_free_space_row(session->row(3), 'B')) << session->row(3);
}

// 22 rows of six entries fill a screen; a longer list goes on after the
// key prompt on a cleared screen, and only its last screen has the free
// space below it.
TEST(DirectoryCommand, ALongListIsShownAScreenAtATime) {
    // Drops the leading 1 of 1000 + n to keep the zeros: 7 gives "1007" and so P007.PIC. With a
    // fixed width, alphabetical order is also the order of the numbers, which the page arithmetic
    // below depends on.
    const auto entry = [](int n) {
        const std::string digits = std::to_string(1000 + n);
        return std::string("P").append(digits, 1).append(".PIC");
    };
    const std::string prompt = std::string(26, ' ') + "PRESS ANY KEY TO CONTINUE";
    // One full screen, one entry too many, and a second screen partly filled: the page count comes
    // to 1, 2 and 2.
    for (const int count : {132, 133, 200}) {
        RunOptions options;
        for (int n = 0; n < count; ++n) options.files.push_back({entry(n), {}});
        const int pages = (count + 131) / 132;
        for (int page = 0; page < pages; ++page) {
            const std::string what = std::to_string(count) + " files, page " + std::to_string(page);
            // Every page is reached in a new session, with one key press for each page before it.
            const auto session = run_from_loop("<Alt+D>C<Enter>" + std::string(page, 'x'), options);
            ASSERT_EQ(session->screen().mode, ScreenMode::text) << what;
            const int first = page * 132;
            const int on_page = std::min(132, count - first);
            const int rows = (on_page + 5) / 6;
            EXPECT_EQ(session->row(1).substr(0, 12), directory_entry(entry(first))) << what;
            // Finds the last entry from the count. For 200 files the second page holds 68 in 12
            // rows, and its last entry is the second in its row, at offset 13.
            EXPECT_EQ(session->row(rows).substr((on_page - 1) % 6 * 13, 12),
                      directory_entry(entry(first + on_page - 1)))
                << what;
            EXPECT_EQ(session->row(rows + 1), "") << what;
            if (page + 1 < pages) {
                // A page that is not the last has 22 full rows, so row 24 is where the free space
                // would stand.
                EXPECT_EQ(session->row(24), "") << what << ": no free space yet";
            } else {
                EXPECT_TRUE(is_free_space_row(session->row(rows + 2), 'C'))
                    << what << ": " << session->row(rows + 2);
            }
            EXPECT_EQ(session->row(25), prompt) << what;
        }
        // One more key than it takes to reach the last page leaves the listing.
        const auto after = run_from_loop("<Alt+D>C<Enter>" + std::string(pages, 'x'), options);
        EXPECT_EQ(after->screen().mode, ScreenMode::graphics) << count << " files";
    }
}

TEST(DirectoryCommand, ShowsItsMessages) {
    // Drive B is an empty folder and drive E holds a file of no interest to the listing; both must
    // give the same message.
    TempFolder empty, other;
    other.write("NOTES.TXT", {});
    RunOptions options;
    options.drives = {{'B', empty.path()}, {'E', other.path()}};
    struct Case {
        const char* answer;
        const char* row1;
        bool free_space;
    };
    for (const Case& c : {Case{"1", "1:  IS NOT A VALID DRIVE!!", false},
                          Case{"q", "Q:  IS NOT A VALID DRIVE!!", false},
                          Case{"[", "[:  IS NOT A VALID DRIVE!!", false},
                          Case{"B", "NO  [Picture  or  Pattern]  FILES FOUND!!", true},
                          Case{"E", "NO  [Picture  or  Pattern]  FILES FOUND!!", true}}) {
        const auto session = run_from_loop(std::string("<Alt+D>") + c.answer + "<Enter>", options);
        ASSERT_EQ(session->screen().mode, ScreenMode::text) << c.answer;
        EXPECT_EQ(session->row(1), c.row1) << c.answer;
        EXPECT_EQ(session->row(2), "") << c.answer;
        // A drive that exists reports its free space even with nothing to list, while an invalid
        // letter has nothing to report and row 3 stays blank.
        if (c.free_space)
            EXPECT_TRUE(is_free_space_row(session->row(3), c.answer[0])) << session->row(3);
        else
            EXPECT_EQ(session->row(3), "") << c.answer;
        EXPECT_EQ(session->row(25), std::string(26, ' ') + "PRESS ANY KEY TO CONTINUE");
        EXPECT_EQ(session->tones().back().frequency_hz, 970) << c.answer;
    }

    // A drive whose folder cannot be read gives the same message.
    options.fault = [](FileOperation op, const fs::path&) {
        return op == FileOperation::list ? EIO : 0;
    };
    const auto unreadable = run_from_loop("<Alt+D>C<Enter>", options);
    EXPECT_EQ(unreadable->row(1), "NO  [Picture  or  Pattern]  FILES FOUND!!");
    EXPECT_TRUE(is_free_space_row(unreadable->row(3), 'C')) << unreadable->row(3);
}

TEST(DirectoryCommand, ThePromptAsksAgainOrGoesBack) {
    // The cursor, palette and background are moved away from their starting values first, so a
    // return that reset them would be noticed.
    const std::string drawing = "<Right*7><Down*2><F8><Alt+C>";
    const auto before = run_from_loop(drawing);
    const std::size_t tones = before->tones().size();

    const auto asking = run_from_loop(drawing + "<Alt+D><Enter>");
    EXPECT_EQ(asking->row(25), "DIRECTORY FOR DRIVE");
    EXPECT_EQ(asking->tones().size(), tones + 2) << "Enter alone asks again with a beep";

    // Three ways back: Esc at the prompt, a key after a listing, and a key after the message about
    // an invalid drive. F1 in the last one must act as just another key and leave the drawing
    // screen as it was.
    for (const char* keys : {"<Alt+D><Esc>", "<Alt+D>C<Enter>x", "<Alt+D>7<Enter><F1>"}) {
        const auto after = run_from_loop(drawing + keys);
        ASSERT_EQ(after->screen().mode, ScreenMode::graphics) << keys;
        EXPECT_TRUE(same_pixels(before->screen().video, after->screen().video)) << keys;
        EXPECT_EQ(after->screen().palette, 1) << keys;
        EXPECT_EQ(after->screen().background_colour, 1) << keys;
        EXPECT_EQ(after->tones().back().ticks, 5) << keys << ": the legend comes after a beep";
    }
}

}  // namespace
}  // namespace zadiriz::testing
