// SPDX-License-Identifier: GPL-2.0-or-later
// The host's command line, through the real binary.
#include "host/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness.h"
#include "host/backends.h"
#include "host/program_host.h"

namespace zadiriz::testing {
namespace {

// What one run of the binary left behind. `status` is the exit status, or -1 if the shell did not
// exit normally, so it can't be mistaken for the 0, 1 and 2 the tests expect. `error_output` is
// the whole of standard error.
struct Outcome {
    int status;
    std::string error_output;
};

// `shell_first` runs in the same shell just before the program.
Outcome run_binary(const std::string& arguments, const TempFolder& folder,
                   const std::string& shell_first = "") {
    // Both outputs land in the test's own folder, so a test that lists the folder must expect
    // stderr.txt and stdout.txt in it.
    const std::string errors = (folder.path() / "stderr.txt").string();
    const std::string output = (folder.path() / "stdout.txt").string();
    // The `cd` makes relative names in `arguments` mean files in the folder. `shell_first` is
    // pasted in as it stands, so it has to bring its own "&& "; a limit it sets holds for the
    // program, which the same shell starts. The arguments are not quoted: the shell splits them at
    // blanks.
    const std::string command = "cd '" + folder.path().string() + "' && " + shell_first + "'" +
                                ZADIRIZ_BINARY "' " + arguments + " </dev/null >'" + output +
                                "' 2>'" + errors + "'";
    // std::system gives a wait status, not an exit status, so it has to be taken apart with the
    // macros below.
    const int raw = std::system(command.c_str());
    std::ifstream in(errors);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(CommandLine, RefusesBadOptionsWithOneLineAndStatusTwo) {
    TempFolder folder;
    folder.write("bad.keys", {'a', '\n', '<', 'N', 'o', 'p', 'e', '>'});
    // Arguments, and words the message must contain. /dev/zero never ends, so that case comes back
    // only if reading stops at the limit; missing.keys is deliberately not written.
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "unknown option"},
        {"--keys", "needs a value"},
        {"--drive 1=.", "not a drive letter"},
        {"--drive A=/no/such/folder", "does not exist"},
        {"--drive A", "L=DIR"},
        {"--scale 0", "--scale"},
        {"--keys bad.keys", "bad.keys:2:2:"},
        {"--keys missing.keys", "cannot read the key script"},
        {"--keys .", "cannot read the key script .: it is a folder"},
        {"--keys /dev/zero", "longer than 16777216 bytes"},
    };
    for (const auto& [arguments, words] : cases) {
        const Outcome outcome = run_binary(arguments, folder);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_NE(outcome.error_output.find(words), std::string::npos)
            << arguments << ": " << outcome.error_output;
        // Exactly one line end: a second line fails, and so does a message without its final
        // newline.
        EXPECT_EQ(std::count(outcome.error_output.begin(), outcome.error_output.end(), '\n'), 1)
            << arguments;
    }
}

// The back-ends' own options reach the back-end they belong to, and the
// choice of back-end follows the options that choose one.
TEST(CommandLine, BackEndOptionsChooseAndTuneTheirBackEnd) {
    // An option without a value is expected with an empty one. "--scale=2 --scale 4" must leave a
    // single entry with 4: both spellings name the same option and the later one wins. --mute
    // stands in a window case and a headless case, so it does not settle the back-end; --keys and
    // --headless do.
    const struct {
        std::vector<std::string> arguments;
        std::string_view backend;
        BackendSettings settings;
    } cases[] = {
        {{}, "window", {}},
        {{"--scale", "3", "--fullscreen", "--mute", "--no-grab"},
         "window",
         {{"--scale", "3"}, {"--fullscreen", ""}, {"--mute", ""}, {"--no-grab", ""}}},
        {{"--scale=2", "--scale", "4"}, "window", {{"--scale", "4"}}},
        {{"--mute", "--keys=k.keys"}, "headless", {{"--mute", ""}, {"--keys", "k.keys"}}},
        {{"--headless"}, "headless", {{"--headless", ""}}},
    };
    for (const auto& [arguments, backend, settings] : cases) {
        const CommandLineResult parsed = parse_command_line(arguments);
        ASSERT_EQ(parsed.error, "") << ::testing::PrintToString(arguments);
        EXPECT_EQ(parsed.options.backend_settings, settings) << ::testing::PrintToString(arguments);
        EXPECT_EQ(chosen_backend(parsed.options.backend_settings).name, backend)
            << ::testing::PrintToString(arguments);
    }
    // A conversion takes the window's --scale and refuses its other options.
    const CommandLineResult converting =
        parse_command_line({"--convert", "a.pic", "b.png", "--scale", "5"});
    // This has to stop the test on an error, because the next line reads through `conversion`,
    // which is there only for a parsed conversion.
    ASSERT_EQ(converting.error, "");
    EXPECT_EQ(converting.options.conversion->scale, 5);
    EXPECT_NE(parse_command_line({"--convert", "a.pic", "b.png", "--mute"}).error, "");
    // Going through the registered back-ends means a newly registered option fails here until the
    // usage text lists it. The two blanks in front of the name keep a mention in running text,
    // after a single blank, from counting.
    for (const BackendEntry* entry : registered_backends())
        for (const BackendOption& option : entry->options)
            EXPECT_NE(usage_text().find("  " + std::string(option.name)), std::string::npos)
                << option.name;
}

TEST(CommandLine, WritesTheFourDumpsWhenTheScriptEnds) {
    TempFolder folder;
    const std::string keys = start_keys + "<Right>";
    folder.write("k.keys", std::vector<std::uint8_t>(keys.begin(), keys.end()));
    const Outcome outcome = run_binary(
        "--keys k.keys --dump-pic out.pic --dump-png out.png --dump-text out.txt --tone-log "
        "tones.txt",
        folder);
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    const auto picture = folder.read("out.pic");
    // 7 header bytes, 16384 bytes of picture and the closing 0x1A make 16392. The test stops here
    // on another size, since the lines below index into the file.
    ASSERT_EQ(picture.size(), 16392u);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 7),
              (std::vector<std::uint8_t>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
    EXPECT_EQ(picture.back(), 0x1A);
    // A byte holds four pixels of two bits, the leftmost in the top bits. Pixel (1, 0) is
    // therefore bits 5 and 4 of the first picture byte, and colour 3 there is 3 << 4 = 0x30. The
    // mask leaves the neighbouring pixels out of the check.
    EXPECT_EQ(picture[7] & 0x30, 0x30) << "the cursor at (1, 0)";
    const auto png = folder.read("out.png");
    // A PNG file starts with a signature of eight bytes whose second is 'P'.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const auto text = folder.read("out.txt");
    const std::string dump(text.begin(), text.end());
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
    EXPECT_NE(dump.find("1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1\n"), std::string::npos) << dump;
    const auto tones = folder.read("tones.txt");
    // Only the clicks of the title, the setup dialog and the way into drawing.
    const std::string log(tones.begin(), tones.end());
    // Without this an empty log would pass, as `expected` would then stay empty too.
    EXPECT_FALSE(log.empty());
    std::string expected;
    while (expected.size() < log.size()) expected += "870 1\n";
    // `expected` grew by whole lines until it was at least as long as the log, so the number of
    // clicks is left open, but another tone or a line cut short makes the two differ.
    EXPECT_EQ(log, expected);
}

TEST(CommandLine, TheTitleDumpsAsUnicodeText) {
    TempFolder folder;
    const Outcome outcome = run_binary("--headless --dump-text title.txt", folder);
    EXPECT_EQ(outcome.status, 0);
    const auto text = folder.read("title.txt");
    const std::string dump(text.begin(), text.end());
    // The dump is UTF-8 and must begin with these signs, with no byte order mark before them. Each
    // sign takes three bytes, so the 20 bytes shown on failure are fewer than 20 signs.
    EXPECT_TRUE(dump.starts_with("░▓▓")) << dump.substr(0, 20);
    EXPECT_NE(dump.find("PRESS  ANY  KEY  TO  CONTINUE\n"), std::string::npos);
}

// Under a file-size limit below a picture's size the save is a full disk:
// the program goes on, the old file stays and nothing is left beside it.
// So for a pattern whose old file is longer than the limit (it keeps its
// tail): the old one is not torn.
TEST(CommandLine, AFileSizeLimitIsAFullDisk) {
    TempFolder folder;
    const std::vector<std::uint8_t> old_picture(16392, 0x55);
    folder.write("DEFAULT.PIC", old_picture);
    // `ulimit -f` counts blocks of 512 or 1024 bytes, depending on the shell, so 8 means 4096 or
    // 8192 bytes. 12000 is above both, as is the picture's 16392.
    const std::vector<std::uint8_t> old_pattern(12000, 0x66);
    folder.write("OLD.PTN", old_pattern);
    // The first <Right> puts the cursor at x = 1 and the last two bring it to 3. Were the program
    // still stuck in a question after either save, those two keys would not move it.
    const std::string keys =
        start_keys + "<F1><Right><F2>n<Enter><Ctrl+F4>old<Enter><Right><Right>";
    folder.write("k.keys", std::vector<std::uint8_t>(keys.begin(), keys.end()));
    const Outcome outcome =
        run_binary("--keys k.keys --dump-text out.txt", folder, "ulimit -f 8 && ");
    // A write past the limit raises SIGXFSZ, which by default ends the process, so status 0 also
    // shows that the program outlives the signal.
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    EXPECT_EQ(folder.read("DEFAULT.PIC"), old_picture);
    EXPECT_EQ(folder.read("OLD.PTN"), old_pattern);
    const auto text = folder.read("out.txt");
    EXPECT_NE(std::string(text.begin(), text.end()).find("X  3 Y  0"), std::string::npos)
        << "the keys after the save move the cursor";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order. Sorting compares bytes, which puts upper case before
    // lower case, as in the list below.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT.PIC", "OLD.PTN", "k.keys", "out.txt",
                                               "stderr.txt", "stdout.txt"}));
}

// The options themselves are good here, so the status must be 1 and not the 2 of a refused command
// line.
TEST(CommandLine, ADumpThatCannotBeWrittenIsStatusOne) {
    TempFolder folder;
    const Outcome outcome = run_binary("--headless --dump-pic /no/such/folder/x.pic", folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.error_output.find("x.pic"), std::string::npos);
}

// What a window shows when the program cannot start on its picture.
TEST(CommandLine, AStartFailureIsShownOnTheScreenUntilAKey) {
    // ScriptedKeys has to be the first base: bases are built in the order they are listed, and
    // BackendDecorator is handed its member `scripted`. `finish` keeps the final screen for the
    // checks.
    struct Watching final : ScriptedKeys, BackendDecorator {
        Watching() : ScriptedKeys("x"), BackendDecorator(scripted) {}
        void finish(const ScreenState& screen) override { last = screen; }
        ScreenState last;
    } backend;
    Drives drives;
    // The 60 dashes bring the message to 120 bytes, too long for one row, and put the break inside
    // the dashes, so no word is cut.
    const std::string why =
        "the program cannot give 'caf\xC3\xA9.pic' a short name: " + std::string(60, '-') +
        " rename it";
    show_start_failure(backend, drives, why);
    // The only key in the script is gone, so the call did wait for one before it returned.
    EXPECT_EQ(backend.scripted.keys_left(), 0u);
    EXPECT_EQ(backend.last.mode, ScreenMode::text);
    std::string shown = why;
    // The two bytes of the accented letter stand at 28 and 29, and each is expected as its own
    // question mark. The length stays the same, so the split at 78 below still fits.
    shown.replace(28, 2, "??");
    EXPECT_EQ(screen_row_codes(backend.last, 10), " " + shown.substr(0, 78));
    EXPECT_EQ(screen_row_codes(backend.last, 11), " " + shown.substr(78));
    // The prompt has 33 characters; centred in 80 columns it leaves (80 - 33) / 2 = 23 blanks on
    // the left.
    EXPECT_EQ(screen_row_codes(backend.last, 14),
              std::string(23, ' ') + "PRESS ANY KEY TO RETURN TO SYSTEM");
}

}  // namespace
}  // namespace zadiriz::testing
