// SPDX-License-Identifier: GPL-2.0-or-later
// Saving and loading the pattern buffer as .PTN files.
#include <cerrno>
#include <random>

#include "harness.h"
#include "pattern_fixtures.h"
#include "patterns/patterns.h"

namespace zadiriz::testing {
namespace {

// The seed is fixed, so each call with the same count gives the same bytes and a failure can be
// repeated. A longer result starts with the bytes of a shorter one.
std::vector<std::uint8_t> random_bytes(std::size_t count) {
    std::mt19937 random(1234);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Reads word i low byte first, as pattern_word does for the buffer, so the two can be compared: 6C
// C4 gives 0xC46C. Bytes 2 * i and 2 * i + 1 must exist.
std::uint16_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

const std::string legend = "1.GREEN 2.RED 3.BROWN";

TEST(PatternFiles, SaveAndLoadCarryAll4000WordsUnchanged) {
    const std::vector<std::uint8_t> words = random_bytes(8000);
    RunOptions options;
    options.files = {{"src.ptn", words}};
    const auto session =
        run_from_loop("<Ctrl+F3>src<Enter><Ctrl+F4>copy<Enter>", std::move(options));
    const Program& program = session->program;
    // Random bytes make the width and height words arbitrary as well, so this also shows that
    // loading and saving do not judge the header.
    for (std::size_t i = 0; i < 4000; ++i)
        ASSERT_EQ(pattern_word(program.patterns, i), word_at(words, i)) << "word " << i;
    EXPECT_EQ(session->folder.read("COPY.PTN"), words);
    EXPECT_EQ(program.patterns.file_name(), "COPY.PTN");
    EXPECT_EQ(session->row(25).substr(0, legend.size()), legend);
}

TEST(PatternFiles, SavingOverAnOldFileKeepsWhatLiesAfterTheFirst8000Bytes) {
    // A one-pixel pattern is enough, because a save writes the whole 8000-byte buffer whatever the
    // image size.
    const auto capture = paint_keys(0, 0, 1) + "<Ctrl+Home><Alt+S><Enter>";
    RunOptions options;
    options.files = {{"LONG.PTN", std::vector<std::uint8_t>(9000, 0xAB)},
                     {"SHORT.PTN", std::vector<std::uint8_t>(100, 0xAB)}};
    const auto session =
        run_from_loop(capture + "<Ctrl+F4>long<Enter><Ctrl+F4>short<Enter>", std::move(options));
    const auto& patterns = session->program.patterns;
    const std::vector<std::uint8_t> buffer(patterns.buffer().begin(), patterns.buffer().end());
    const std::vector<std::uint8_t> longer = session->folder.read("LONG.PTN");
    // Must stop the test on a wrong size: the comparisons below step to begin() + 8000 without
    // checking.
    ASSERT_EQ(longer.size(), 9000u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), longer.begin()));
    EXPECT_TRUE(std::all_of(longer.begin() + 8000, longer.end(), [](auto b) { return b == 0xAB; }));
    EXPECT_EQ(session->folder.read("SHORT.PTN"), buffer);
}

TEST(PatternFiles, AShortFileFillsTheRestOfTheBufferWithZeros) {
    RunOptions options;
    // FULL.PTN is loaded first so that bytes left over from it would show up behind the four bytes
    // of FOUR.PTN.
    options.files = {{"FULL.PTN", random_bytes(8000)}, {"FOUR.PTN", {0x06, 0x00, 0x02, 0x00}}};
    const auto session =
        run_from_loop("<Ctrl+F3>full<Enter><Ctrl+F3>four<Enter>", std::move(options));
    const auto& buffer = session->program.patterns.buffer();
    EXPECT_EQ(buffer[0], 6);
    EXPECT_EQ(buffer[2], 2);
    EXPECT_TRUE(std::all_of(buffer.begin() + 4, buffer.end(), [](auto b) { return b == 0; }));
}

TEST(PatternFiles, AMissingFileIsReportedAndTheOldPatternStays) {
    const std::vector<std::uint8_t> words = random_bytes(8000);
    RunOptions options;
    options.files = {{"KEEP.PTN", words}};
    const auto session =
        run_from_loop("<Ctrl+F3>keep<Enter><Ctrl+F3>nosuch<Enter>", std::move(options));
    const Program& program = session->program;
    EXPECT_EQ(pattern_word(program.patterns, 0), word_at(words, 0));
    EXPECT_EQ(pattern_word(program.patterns, 3999), word_at(words, 3999));
    // The typed name is taken over even though the load failed; the buffer alone keeps the old
    // pattern.
    EXPECT_EQ(program.patterns.file_name(), "NOSUCH.PTN");
    EXPECT_EQ(session->messages(), std::vector<std::string>{"PATTERN NOT FOUND!"});
    // A missing file ends the command, unlike a disk failure at the opening, which asks for the
    // name again.
    EXPECT_EQ(session->row(25), legend + "    X  0 Y  0 | 1");
}

TEST(PatternFiles, NamesWithADotAreRefusedAndEscLeavesEverything) {
    struct Case {
        const char* keys;
        const char* band;
    };
    // The first two scripts stop right after the refusal, with the name question back and blank.
    // The other two leave it with Esc, once after a refusal and once in the middle of a name.
    const Case cases[] = {
        {"<Ctrl+F4>house.ptn<Enter>", "SAVE PATTERN [Name]"},
        {"<Ctrl+F3>house.ptn<Enter>", "LOAD PATTERN [Name]"},
        {"<Ctrl+F4>house.ptn<Enter><Esc>", "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
        {"<Ctrl+F3>ho<Esc>", "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
    };
    for (const Case& c : cases) {
        const auto session = run_from_loop(c.keys);
        EXPECT_EQ(session->row(25), c.band) << c.keys;
        // Not even an empty file may appear for a refused or abandoned name.
        EXPECT_TRUE(std::filesystem::is_empty(session->folder.path())) << c.keys;
        EXPECT_EQ(session->program.patterns.file_name(), "") << c.keys;
    }
    const auto typed = run_from_loop("<Ctrl+F4>house<Enter>");
    EXPECT_EQ(typed->folder.read("HOUSE.PTN").size(), 8000u) << "lower case is read as upper";
}

// One disk error to inject: operation picks the step that fails and error is the errno value it
// fails with.
struct SaveFault {
    FileOperation operation;
    int error;
    const char* what;
};

TEST(PatternFiles, ASaveThatFailsOnTheDiskKeepsTheOldFile) {
    const std::vector<std::uint8_t> old = random_bytes(8000);
    const SaveFault faults[] = {{FileOperation::write, EACCES, "write protected"},
                                {FileOperation::write, ENOSPC, "disk full"},
                                {FileOperation::close, ENOSPC, "disk full on close"}};
    for (const SaveFault& fault : faults) {
        RunOptions options;
        options.files = {{"OLD.PTN", old}};
        // Returning 0 lets a step go ahead. The fault stays on for the whole run, and the lambda
        // holds its own copy of it.
        options.fault = [fault](FileOperation op, const std::filesystem::path&) {
            return op == fault.operation ? fault.error : 0;
        };
        // Capturing one pixel first makes the buffer differ from OLD.PTN, so a save that went
        // through would be noticed.
        const auto session = run_from_loop("<Alt+S><Enter><Ctrl+F4>old<Enter>", std::move(options));
        EXPECT_EQ(session->folder.read("OLD.PTN"), old) << fault.what;
        EXPECT_EQ(session->row(25), legend + "    X  0 Y  0 | 1") << fault.what;
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(session->folder.path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 1u) << fault.what << ": nothing left beside the old file";
    }
}

TEST(PatternFiles, ADiskFailureAtTheOpeningAsksForTheNameAgain) {
    // The save case uses this fault too: a save opens the existing file for reading, so it can
    // fail before any writing.
    const auto open_fault = [](FileOperation op, const std::filesystem::path&) {
        return op == FileOperation::open_read ? ENODEV : 0;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"<Ctrl+F3>any<Enter>", "LOAD PATTERN [Name]"},
        {"<Ctrl+F4>any<Enter>", "SAVE PATTERN [Name]"}};
    // Refused when the new file is made: the name is asked again too.
    RunOptions protected_disk;
    protected_disk.files = {{"ANY.PTN", random_bytes(8000)}};
    // The old file can be read here, but opening the new one for writing fails.
    protected_disk.fault = [](FileOperation op, const std::filesystem::path&) {
        return op == FileOperation::open_write ? EROFS : 0;
    };
    const auto refused = run_from_loop("<Ctrl+F4>any<Enter>", std::move(protected_disk));
    EXPECT_EQ(refused->messages(), std::vector<std::string>{"DISK WRITE PROTECTED!!"});
    EXPECT_EQ(refused->row(25), "SAVE PATTERN [Name]");
    for (const auto& [keys, band] : cases) {
        RunOptions options;
        options.files = {{"ANY.PTN", random_bytes(8000)}};
        options.fault = open_fault;
        const auto session = run_from_loop(keys, std::move(options));
        EXPECT_EQ(session->row(25), band) << keys;
        EXPECT_EQ(pattern_word(session->program.patterns, 0), 0) << keys;
    }
    // A drive that is not mounted is reported the same way.
    const auto no_drive = run_from_loop("<Ctrl+F4>Q:HOUSE<Enter>");
    EXPECT_EQ(no_drive->messages(), std::vector<std::string>{"DEVICE NOT AVAILABLE!!"});
    EXPECT_EQ(no_drive->row(25), "SAVE PATTERN [Name]");
}

TEST(PatternFiles, AFailureWhileReadingKeepsTheWordsReadAndZerosTheRest) {
    auto session = run_from_loop("");
    Program& program = session->program;
    // The filler 0x77 lets zeros written behind the six bytes read be told from old contents.
    program.patterns.store(std::vector<std::uint8_t>(pattern_buffer_bytes, 0x77));
    FileRead partial;
    // A header of 6 bits by 2 rows and two row bytes; the last two form word 2, 0xC46C.
    partial.bytes = {0x06, 0x00, 0x02, 0x00, 0x6C, 0xC4};
    partial.failure = failure_codes::disk_not_ready;
    // Built on the session's own services, so the calls below change program.patterns and the
    // screen directly, without key scripts.
    const PatternTools pattern_tools(program.services);
    store_pattern_records(pattern_tools, partial);
    EXPECT_EQ(session->row(25), "DISK NOT READY!!");
    EXPECT_EQ(pattern_word(program.patterns, 2), 0xC46C);
    EXPECT_TRUE(std::all_of(program.patterns.buffer().begin() + 6, program.patterns.buffer().end(),
                            [](auto b) { return b == 0; }));

    // Any other failure while reading is the pattern's own.
    partial.failure = failure_codes::device_io_error;
    EXPECT_EQ(store_pattern_records(pattern_tools, partial), FailureOutcome::end_command);
    EXPECT_EQ(pattern_word(program.patterns, 1), 2) << "the words read are kept";

    // Past the first 8000 bytes nothing is read, so nothing can fail.
    FileRead whole;
    // 192 bytes more than the buffer takes, so the failure lies behind the last word needed.
    whole.bytes = random_bytes(8192);
    whole.failure = failure_codes::disk_not_ready;
    // Earlier calls in this session may have sounded already, so the count is compared rather than
    // expected to be zero.
    const std::size_t tones_before = session->tones().size();
    store_pattern_records(pattern_tools, whole);
    EXPECT_EQ(session->tones().size(), tones_before) << "nothing is reported";
    EXPECT_EQ(pattern_word(program.patterns, 3999), word_at(whole.bytes, 3999));
}

}  // namespace
}  // namespace zadiriz::testing
