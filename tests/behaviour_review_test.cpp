// SPDX-License-Identifier: GPL-2.0-or-later
// Checks across commands written apart: after every way out of a command the
// cursor shows exactly once and the status band is back to its legend.
#include <cerrno>
#include <cstdio>
#include <random>

#include "harness.h"
#include "script_helpers.h"

namespace zadiriz::testing {
namespace {

// Plays key scripts into a fresh session each, starting with Ctrl+PgDn, and then looks at what the
// finished session shows. The scripts come from a fixed list, from a table that pairs each with a
// failing file operation, and from a seeded random generator. All are judged alike: the program
// must be back in its command loop, the drawing area must pass only_the_cursor_shows and row 25
// must hold legend and readout. A script must therefore leave no figure in a visible colour, or
// the pixel check takes it for a leftover.
std::string legend_and_readout(int x, int y) { return green_legend + readout(x, y); }

// Every pixel of the drawing area but the cursor's is 0; the cursor's is 3.
::testing::AssertionResult only_the_cursor_shows(const Session& session) {
    const Program& program = session.program;
    // The bottom row belongs to the drawing area, hence <= here.
    for (int y = 0; y <= drawing_area_bottom; ++y)
        for (int x = 0; x < 320; ++x) {
            // The cursor's own pixel must be 3, so a cursor toggled off once too often fails just
            // as a second one left behind does.
            const int expected = x == program.cursor.x() && y == program.cursor.y() ? 3 : 0;
            // The scan stops at the first wrong pixel, row by row from the top. A 3 reported away
            // from the cursor is a leftover, a 0 at its place a cursor not shown.
            if (session.pixel(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << session.pixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

TEST(EveryWayOut, LeavesTheCursorShownOnceAndTheLegendBack) {
    // Each entry must run from the command loop all the way back to it, and answer its questions
    // so that nothing visible stays drawn. A new entry that keeps a figure would fail the pixel
    // check though the cursor is right.
    const char* const ways[] = {
        "<F10><Esc>",
        "<F10>1<Enter><Enter>n<Enter>",
        "<F4><Esc>",
        "<F4>1<Enter><Enter>n<Enter>",
        "<Alt+3><Esc>",
        "<F3><Esc>",
        "<F5><Esc>",
        "<F9><Esc>",
        "<Ctrl+F8><Esc>",
        "<Alt+E><Esc>",
        "<Alt+G><Esc>n<Enter>",
        "<Alt+T><Esc>n<Enter>",
        "<Alt+S><Esc>",
        "<Ctrl+F7><Esc>",
        "<Ctrl+F5><Esc>",
        "<Ctrl+F3><Esc>",
        "<Ctrl+F4><Esc>",
        "<F2><Esc>",
        "<F6><Esc>",
        "<F6>n<Enter>",
        "<F7><Esc>",
        "<Ctrl+F1><Esc>",
        "<Ctrl+F1>n<Enter>",
        "<Ctrl+F2><Esc>",
        "<Ctrl+F2>x<Esc>",
        "<Ctrl+F2>xxx",
        "<Ctrl+F2><Alt+H><Esc><Esc>",
        "<Alt+D><Esc>",
        "<Alt+D>a<Enter>x",
        "<Alt+D>1<Enter>x",
        "<Alt+H><Esc>",
        "<Ctrl+F1>y<Enter>NOFILE<Enter><Esc>",
        "<Ctrl+F3>y<Enter>NOFILE<Enter>",
        "<Ctrl+F3>NOFILE<Enter>",
        "<F2>n<Enter>y<Enter>",
        "<F2>y<Enter>OTHER<Enter>y<Enter>",
        "<Alt+G><Alt+H><Esc><Esc>n<Enter>",
        "<Alt+T><Alt+H><Esc><Esc>n<Enter>",
    };
    for (const char* way : ways) {
        // A session for each way keeps what one leaves behind from hiding or causing a failure in
        // the next.
        const auto session = run_from_loop(std::string("<Ctrl+PgDn>") + way);
        EXPECT_TRUE(session->in_command_loop()) << way;
        EXPECT_TRUE(only_the_cursor_shows(*session)) << way;
        // The position comes from the program, so the readout is checked against where the cursor
        // really ended.
        EXPECT_EQ(session->row(25),
                  legend_and_readout(session->program.cursor.x(), session->program.cursor.y()))
            << way;
    }
}

// The same after a failure the handler reports and the command survives.
TEST(EveryWayOut, AfterAReportedFailureTheCursorShowsOnce) {
    struct Failing {
        const char* keys;
        FileOperation operation;
        int error;
        // False where the failure must leave the list of messages empty; the check below fails on
        // a message too many as well as on one missing.
        bool status_message = true;
        // Operations of that kind to let through first (the start-up help
        // page looks its file up in the drive's folder too).
        int let_through = 0;
    };
    // In the last row one listing passes and the second gets ENODEV; in the others the first
    // operation of the kind fails already.
    const Failing cases[] = {
        {"<F2>n<Enter>", FileOperation::open_write, EROFS},
        {"<F2>n<Enter>", FileOperation::write, ENOSPC},
        {"<F2>n<Enter>", FileOperation::open_write, ENODEV},
        {"<Ctrl+F1>y<Enter>HOUSE<Enter><Esc>", FileOperation::open_read, ENODEV},
        {"<Ctrl+F4>P<Enter><Esc>", FileOperation::open_write, EROFS},
        {"<Ctrl+F3>P<Enter><Esc>", FileOperation::open_read, ENODEV},
        {"<Alt+T>1<Enter><Esc>n<Enter>", FileOperation::open_read, ENODEV},
        {"<Alt+D>c<Enter>x", FileOperation::list, ENODEV, false, 1},
    };
    for (const Failing& c : cases) {
        RunOptions options;
        // Both files exist, so a failed read comes from the injected error and not from a missing
        // name.
        options.files = {{"HOUSE.PIC", std::vector<std::uint8_t>(16392, 0)},
                         {"P.PTN", std::vector<std::uint8_t>(8000, 0)}};
        // The count of operations seen lives in the lambda itself, which is why it is mutable;
        // each case starts again from 0.
        options.fault = [c, seen = 0](FileOperation operation,
                                      const std::filesystem::path& path) mutable {
            const std::string name = path.filename().string();
            const bool data = name.ends_with(".HLP");
            // Help files and other kinds of operation go through before the count is raised, so
            // they never use up let_through. Returning 0 injects no error.
            if (operation != c.operation || data) return 0;
            // With let_through 1 the first match makes seen 1, and 1 > 1 is false, so it passes;
            // the second makes it 2 and fails, as does every later one.
            return ++seen > c.let_through ? c.error : 0;
        };
        const auto session = run_from_loop(std::string("<Ctrl+PgDn>") + c.keys, options);
        EXPECT_EQ(session->messages().empty(), !c.status_message) << c.keys;
        EXPECT_TRUE(session->in_command_loop()) << c.keys;
        EXPECT_TRUE(only_the_cursor_shows(*session)) << c.keys;
        // None of these scripts moves the cursor from the centre, so the readout is fixed.
        EXPECT_EQ(session->row(25), legend_and_readout(160, 100)) << c.keys;
    }
}

// Commands strung together at random, with answers that draw only in colour
// 0 and, in half the runs, one kind of file operation failing: whatever the
// path, back in the command loop only the cursor shows and the band holds the
// legend and the readout. A toggle too many or too few anywhere shows here.
TEST(EveryWayOut, RandomCommandPathsKeepTheCursorAndTheBand) {
    const char* commands[] = {"<Alt+3>",
                              "<F3>",
                              "<F4>",
                              "<F5>",
                              "<F7>",
                              "<F9>",
                              "<F10>",
                              "<Ctrl+F1>",
                              "<Ctrl+F2>",
                              "<Ctrl+F3>",
                              "<Ctrl+F4>",
                              "<Ctrl+F5>",
                              "<Ctrl+F7>",
                              "<Ctrl+F8>",
                              "<Alt+E>",
                              "<Alt+T>",
                              "<Alt+I>",
                              "<Alt+O>",
                              "<Alt+P>",
                              "<Alt+S>",
                              "<Alt+D>",
                              "<Alt+G>",
                              "<Alt+H>",
                              "<F6>",
                              "<F2>",
                              "<F1><F1>",
                              "<Alt+C>",
                              "<F8>",
                              "<Ctrl+Home>",
                              "<Ctrl+F2>xx",
                              "<Alt+D>c<Enter>",
                              "<Ctrl+F1>y<Enter>HOUSE<Enter>",
                              "<Ctrl+F3>P<Enter>",
                              "<Ctrl+F4>Q<Enter>",
                              "<F2>n<Enter>",
                              "<Alt+T>1<Enter>"};
    // The digits typed as answers are 0, 5 and 9. A 1, 2 or 3 could choose a visible colour, and
    // its figure would be reported as a leftover.
    const char* answers[] = {
        "<Esc>", "<Enter>",      "n<Enter>", "y<Enter>", "0<Enter>",        "<Right*3>", "<Down*2>",
        "0",     "<F7>9<Enter>", "<Alt+H>",  "<Alt+D>",  "<Alt+L>0<Enter>", "<Alt+F>",   "c<Enter>",
        "x",     "<Backspace>",  "5<Enter>"};
    const FileOperation operations[] = {FileOperation::open_read, FileOperation::open_write,
                                        FileOperation::write, FileOperation::list,
                                        FileOperation::read};
    const int errors[] = {EROFS, ENOSPC, ENODEV, ENOENT, EIO, EACCES};
    // All but four bytes stay zero, since the pixel check has no room for a loaded picture that
    // shows something.
    std::vector<std::uint8_t> house(16392, 0);
    house[0] = 0xFD;
    house[2] = 0xB8;
    house[6] = 0x40;
    house[16391] = 0x1A;

    // The fixed seed gives the same scripts on every run, so a failure comes back. Adding,
    // removing or reordering a draw, or a list entry, changes the scripts that follow.
    std::mt19937 random(12345);
    // The remainder keeps the index inside the list, which must not be empty.
    const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    int faults_seen = 0;
    // Ten failures end the test early, which keeps the report short when one fault breaks many
    // paths.
    for (int run = 0; run < 1500 && faults_seen < 10; ++run) {
        std::string script = "<Ctrl+PgDn>";
        // One to three commands, each followed by none to eight answers.
        for (int command = 1 + static_cast<int>(random() % 3); command > 0; --command) {
            script += pick(commands);
            for (int answer = static_cast<int>(random() % 9); answer > 0; --answer)
                script += pick(answers);
            // Answers may have opened questions or pages inside one another, so the way out is
            // repeated: Esc leaves a stage, and n with Enter answers a Y/N question that Esc may
            // raise.
            for (int i = 0; i < 6; ++i) script += "<Esc>n<Enter>";
        }
        RunOptions options;
        options.files = {{"HOUSE.PIC", house}, {"P.PTN", std::vector<std::uint8_t>(8000, 0)}};
        const bool failing = random() % 2;
        // Operation and error are drawn even when nothing is to fail, so each run takes the same
        // number of draws here.
        const FileOperation operation = pick(operations);
        const int error = pick(errors);
        if (failing)
            options.fault = [=](FileOperation op, const std::filesystem::path&) {
                // Every operation of the chosen kind fails throughout the run, those on help files
                // included, unlike in the table above.
                return op == operation ? error : 0;
            };
        const auto session = run_from_loop(script, options);
        // The program may have ended (F6, F2 and N, the last resort).
        if (session->screen().mode != ScreenMode::graphics) continue;

        const Program& program = session->program;
        // The legend depends on the palette, which a random path may have changed, so it is looked
        // up for the palette now on screen.
        std::string band(
            StatusBand::legend_texts[static_cast<std::size_t>(session->screen().palette)]);
        char readout[32];
        // The step is read from the program too, because an answer may have set it to 9. The
        // readout then looks like "X160 Y100 | 9".
        std::snprintf(readout, sizeof readout, "X%3d Y%3d |%2d", program.cursor.x(),
                      program.cursor.y(), program.cursor.step());
        band += readout;
        // F7 blanks columns 23 to 25, the end of the second legend.
        std::string band_after_f7 = band;
        // String positions count from 0 and columns from 1, so position 22 is column 23.
        band_after_f7.replace(22, 3, "   ");
        const bool band_right = session->row(25) == band || session->row(25) == band_after_f7;
        const auto cursor_alone = only_the_cursor_shows(*session);
        if (band_right && cursor_alone && session->in_command_loop()) continue;
        ++faults_seen;
        // The script is printed whole so that it can be replayed alone. If no pixel message
        // follows it, the band or the command loop was at fault.
        ADD_FAILURE() << script << (failing ? " with a failing file operation" : "") << ": "
                      << cursor_alone.message() << " band " << session->row(25);
    }
}

}  // namespace
}  // namespace zadiriz::testing
