// SPDX-License-Identifier: GPL-2.0-or-later
// The failure handler's table, row by row, on a program in its command loop.
#include <optional>

#include "harness.h"

namespace zadiriz::testing {
namespace {

using namespace failure_codes;

// A failure code and the message that row 25 must show for it. Several codes may share one
// message.
struct DiskRow {
    int code;
    const char* message;
};

TEST(FailureHandler, DiskRowsReportADiskFailureAndGoOn) {
    const DiskRow rows[] = {{disk_full, "DISK FULL!!"},
                            {device_unavailable, "DEVICE NOT AVAILABLE!!"},
                            {write_protected, "DISK WRITE PROTECTED!!"},
                            {disk_not_ready, "DISK NOT READY!!"},
                            {too_many_files, "DEVICE NOT AVAILABLE!!"},
                            {path_not_found, "DEVICE NOT AVAILABLE!!"}};
    // Each pair of code and site gets a session of its own, so a message or beep left by an
    // earlier report cannot pass for the one expected.
    for (const DiskRow& row : rows) {
        // Disk rows come before the site rows of help, pattern and font files.
        for (const FailureSite site : {FailureSite::picture_save, FailureSite::help_open,
                                       FailureSite::pattern_load, FailureSite::font_open}) {
            auto session = run_from_loop("");
            Program& program = session->program;
            // Reaching the command loop may already have sounded tones, so only the difference is
            // checked.
            const std::size_t tones_before = session->tones().size();
            // Starts at a value other than the expected one, so a report that throws cannot pass
            // the comparison below.
            FailureOutcome outcome = FailureOutcome::go_on;
            EXPECT_NO_THROW(outcome = program.failures.report(row.code, site)) << row.message;
            EXPECT_EQ(outcome, FailureOutcome::disk_failed);
            EXPECT_EQ(session->row(25), row.message);
            ASSERT_EQ(session->tones().size(), tones_before + 1);
            EXPECT_EQ(session->tones().back().ticks, 5) << "the message comes after a beep";
        }
    }
}

// The rows that send the command elsewhere tell the failed step's caller
// what comes next; nothing unwinds.
TEST(FailureHandler, SiteRowsReturnWhatComesNext) {
    // The code and the site together choose the row. At picture_load even disk_full asks again
    // with the file message, though at the sites tested above it reports a disk failure;
    // illegal_function_call at the same site ends at the key wait instead. Equal messages may also
    // differ in outcome: a bad glyph goes on, while a font file that ends too early asks again.
    struct Row {
        int code;
        FailureSite site;
        FailureOutcome outcome;
        const char* band;
    };
    const Row rows[] = {
        {illegal_function_call, FailureSite::pattern_stamp, FailureOutcome::end_at_key_wait,
         "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
        {illegal_function_call, FailureSite::picture_load, FailureOutcome::end_at_key_wait,
         "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
        {illegal_function_call, FailureSite::glyph_draw, FailureOutcome::go_on,
         "ERROR IN FONT FILE !"},
        {file_not_found, FailureSite::picture_load, FailureOutcome::ask_again,
         ".PIC FILE NOT FOUND!"},
        {bad_file_mode, FailureSite::picture_load, FailureOutcome::ask_again,
         ".PIC FILE NOT FOUND!"},
        {disk_full, FailureSite::picture_load, FailureOutcome::ask_again, ".PIC FILE NOT FOUND!"},
        {file_not_found, FailureSite::pattern_load, FailureOutcome::end_command,
         "1.GREEN 2.RED 3.BROWN"},
        {file_not_found, FailureSite::font_open, FailureOutcome::ask_again, "FONT FILE NOT FOUND!"},
        {input_past_end, FailureSite::font_width_read, FailureOutcome::ask_again,
         "ERROR IN FONT FILE !"},
        {input_past_end, FailureSite::font_glyph_read, FailureOutcome::ask_again,
         "ERROR IN FONT FILE !"},
    };
    for (const Row& row : rows) {
        auto session = run_from_loop("");
        FailureOutcome outcome = FailureOutcome::go_on;
        EXPECT_NO_THROW(outcome = session->program.failures.report(row.code, row.site))
            << "code " << row.code;
        EXPECT_EQ(outcome, row.outcome) << "code " << row.code;
        // The band tells the two endings apart: end_at_key_wait has the legend and the readout
        // back in place, while end_command leaves the legend alone.
        EXPECT_EQ(session->row(25), row.band) << "code " << row.code;
    }
}

// The site decides here: the same device_io_error during a picture save ends the program, as the
// last test shows. The handler itself switches to text mode, sets border colour 1 and sounds a
// tone of one tick before it returns.
TEST(FailureHandler, TheStartUpLoadGoesBackToTheSetupScreen) {
    auto session = run_from_loop("");
    EXPECT_EQ(session->program.failures.report(device_io_error, FailureSite::startup_load),
              FailureOutcome::restart_setup);
    EXPECT_EQ(session->screen().mode, ScreenMode::text);
    EXPECT_EQ(session->screen().border_colour, 1);
    EXPECT_EQ(session->tones().back().ticks, 1);
}

TEST(FailureHandler, TheDirectoryRowPrintsWhereTheListingStands) {
    auto session = run_from_loop("");
    session->platform.set_text_mode();
    // Stands in for a listing that has got as far as row 4. The message must appear on that row,
    // not at a fixed place, and leave the output position on the next one.
    session->platform.locate(4, 1);
    EXPECT_NO_THROW(
        (void)session->program.failures.report(file_not_found, FailureSite::directory_listing));
    EXPECT_EQ(session->row(4), "NO  [Picture  or  Pattern]  FILES FOUND!!");
    EXPECT_EQ(session->platform.current_row(), 5);
}

TEST(FailureHandler, AHelpFileThatWillNotOpenShowsThreeLinesAndWaits) {
    auto session = run_from_loop("");
    // InputExhausted is how a session ends when the program wants a key and the script has none
    // left. Catching it here leaves the screen as it stood at the wait, so the three lines can be
    // read afterwards.
    session->platform.set_text_mode();
    EXPECT_THROW((void)session->program.failures.report(file_not_found, FailureSite::help_open),
                 InputExhausted)
        << "it waits for a key";
    EXPECT_EQ(session->row(12), "HELP FILE NOT FOUND!");
    EXPECT_EQ(session->row(14), "HELP FILES MUST BE ON DEFAULT DRIVE!!");
    EXPECT_EQ(session->row(18), "PRESS ANY KEY TO RESUME");
}

// These pairs have no row of their own. A missing file is fatal during a save, though the same
// code during a load only asks again. The exit screen waits for a key too, which is why
// InputExhausted is expected.
TEST(FailureHandler, AnythingElseEndsTheProgramThroughFatalExit) {
    const std::pair<int, FailureSite> cases[] = {{device_io_error, FailureSite::picture_save},
                                                 {file_not_found, FailureSite::picture_save},
                                                 {input_past_end, FailureSite::pattern_capture}};
    for (const auto& [code, site] : cases) {
        auto session = run_from_loop("");
        EXPECT_THROW((void)session->program.failures.report(code, site), InputExhausted);
        EXPECT_EQ(session->screen().mode, ScreenMode::text);
        // The site's number is printed as the line, so changing what site_number gives for a site
        // changes the text the user sees.
        EXPECT_EQ(session->row(12), "ERROR " + std::to_string(code) + "  IN LINE " +
                                        std::to_string(site_number(site)));
        EXPECT_EQ(session->row(15), std::string(23, ' ') + "PRESS ANY KEY TO RETURN TO SYSTEM");
        // Attribute 1Eh is yellow on blue in the text modes, checked on the first character of the
        // message.
        EXPECT_EQ(session->screen().cell(12, 1).attribute, 0x1E);
        EXPECT_EQ(session->screen().border_colour, 0);
    }
}

}  // namespace
}  // namespace zadiriz::testing
