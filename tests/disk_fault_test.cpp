// SPDX-License-Identifier: GPL-2.0-or-later
// Disk faults at each host file operation of every command that touches a
// file. Each case makes one operation fail once with one host error and
// checks that the failure handler's row for that failure is the one shown,
// that the program goes on (or ends) as that row says, and that a good file
// is never replaced by part of a new one.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>

#include "harness.h"
#include "pattern_fixtures.h"
#include "platform/headless/key_script.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The host errors tried, with the failure each one is when a file is read
// and when one is written.
struct HostError {
    int error;
    const char* name;
    int reading;
    int writing;
};
const HostError host_errors[] = {
    {ENOSPC, "ENOSPC", 61, 61}, {EROFS, "EROFS", 70, 70},         {EACCES, "EACCES", 53, 70},
    {EIO, "EIO", 57, 57},       {ENOENT, "ENOENT", 53, 76},       {EMFILE, "EMFILE", 67, 67},
    {ENODEV, "ENODEV", 68, 68}, {ENOMEDIUM, "ENOMEDIUM", 71, 71},
};

// The status-band message of the disk rows; empty for any other code.
std::string disk_message(int code) {
    switch (code) {
        case 61: return "DISK FULL!!";
        case 68:
        case 67:
        case 76: return "DEVICE NOT AVAILABLE!!";
        case 70: return "DISK WRITE PROTECTED!!";
        case 71: return "DISK NOT READY!!";
        default: return "";
    }
}

// What the failure table does with a code, by the kind of step that failed.
enum class Row { disk, own, fatal };
enum class Step { listing, startup_load, picture_load, help, pattern_load, font, save };

Row table_row(Step step, int code) {
    // The directory and picture-load rows come before the disk rows.
    if (step == Step::listing || step == Step::startup_load || step == Step::picture_load)
        return Row::own;
    if (!disk_message(code).empty()) return Row::disk;
    if (step == Step::help || step == Step::pattern_load) return Row::own;
    if (step == Step::font && code == 53) return Row::own;
    return Row::fatal;
}

// One operation to fail: its `nth` call once the fault is armed (0: every
// call of every operation). A read fault falls on a file that is there, not
// on a place looked at first.
struct Fault {
    FileOperation operation;
    int nth = 1;
    const char* name;
};

bool reads(FileOperation op) {
    return op == FileOperation::open_read || op == FileOperation::read ||
           op == FileOperation::free_space;
}

// Keys from a script, a close request after `close_after` keys if asked,
// the status band at each message pause and the whole screen at each key
// wait. A program that goes on without ever waiting for a key fails the
// run instead of spinning.
class FaultBackend final : private ScriptedKeys, public BackendDecorator {
  public:
    FaultBackend(std::string_view script, std::optional<std::size_t> close_after)
        : ScriptedKeys(script), BackendDecorator(scripted), close_after_(close_after) {}

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        guard();
        if (wait) {
            std::vector<std::string> rows;
            for (int row = 1; row <= 25; ++row) rows.push_back(screen_row_codes(screen, row));
            waits.push_back({keys_taken, screen.mode, std::move(rows)});
        }
        if (close_after_ && keys_taken == *close_after_) {
            close_after_.reset();
            answer_due_ = true;
            return HostEvent{HostEvent::Kind::close_requested, {}};
        }
        // The close question is answered: save.
        if (answer_due_) {
            answer_due_ = false;
            return HostEvent{HostEvent::Kind::key, Key::plain('y')};
        }
        auto event = inner_.next_event(screen, wait);
        if (event) {
            ++keys_taken;
            steps_since_key_ = 0;
        }
        return event;
    }
    void pass_time(const ScreenState& screen, double seconds) override {
        guard();
        if (seconds == message_pause) messages.push_back(screen_row_codes(screen, 25));
        inner_.pass_time(screen, seconds);
    }
    double message_pause_seconds() const override { return message_pause; }
    std::size_t keys_left() const { return scripted.keys_left(); }

    struct Wait {
        std::size_t keys_taken;
        ScreenMode mode;
        std::vector<std::string> rows;
        const std::string& row(int n) const { return rows[static_cast<std::size_t>(n - 1)]; }
    };
    // The last key wait after `keys` keys were taken: the one a key ends
    // (a close request comes between two waits).
    const Wait& wait_after(std::size_t keys) const {
        for (auto wait = waits.rbegin(); wait != waits.rend(); ++wait)
            if (wait->keys_taken == keys) return *wait;
        throw std::logic_error("no key wait after " + std::to_string(keys) + " keys");
    }
    const Wait& first_wait_after(std::size_t keys) const {
        for (const Wait& wait : waits)
            if (wait.keys_taken == keys) return wait;
        throw std::logic_error("no key wait after " + std::to_string(keys) + " keys");
    }

    static constexpr double message_pause = 1.25;
    std::size_t keys_taken = 0;
    std::vector<std::string> messages;
    std::vector<Wait> waits;

  private:
    void guard() {
        if (++steps_since_key_ > 100000) throw std::runtime_error("the program spins");
    }
    std::optional<std::size_t> close_after_;
    bool answer_due_ = false;
    std::size_t steps_since_key_ = 0;
};

std::size_t key_count(const std::string& keys) { return parse_key_script(keys, "keys").size(); }

// A command run: `before` takes the program to the command (the fault is
// armed once its keys are taken), `keys` runs it, `after` goes on.
struct Script {
    std::string before;
    std::string keys;
    std::string after;
    bool close_after_keys = false;
};

struct FaultRun {
    FaultRun(const Script& script, const Fault& fault, int error,
             const std::vector<std::pair<std::string, Bytes>>& files)
        : armed_at(key_count(script.before)),
          command_end(key_count(script.before + script.keys)),
          after_keys(key_count(script.after)),
          backend(script.before + script.keys + script.after,
                  script.close_after_keys ? std::optional<std::size_t>(command_end) : std::nullopt),
          platform(backend, drives, {}),
          program(platform) {
        drives.mount('C', folder.path());
        drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
        for (const auto& [name, bytes] : files) folder.write(name, bytes);
        drives.fault = [this, fault, error](FileOperation op, const fs::path& path) {
            if (backend.keys_taken < armed_at) return 0;
            if (fault.nth == 0) return ++fired, error;
            if (op != fault.operation || fired > 0) return 0;
            if (op == FileOperation::open_read && !fs::exists(path)) return 0;
            if (++calls < fault.nth) return 0;
            ++fired;
            return error;
        };
        program.run();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }
    // The first key wait once the command's keys were taken.
    const FaultBackend::Wait& after_command() const { return backend.wait_after(command_end); }
    const ScreenState& screen() const { return platform.screen(); }
    std::string row(int n) const { return screen_row_codes(screen(), n); }

    std::size_t armed_at, command_end, after_keys;
    TempFolder folder;
    Drives drives;
    FaultBackend backend;
    Platform platform;
    Program program;
    int calls = 0, fired = 0;
};

const std::string& legend = green_legend;
const std::string letter_colour_question = legend.substr(0, 22) + "LETTER COLOR?";
std::string readout(int x) { return legend + zadiriz::testing::readout(x, 0); }

const std::string two_keys = "<Right><Right>";

void expect_fatal_exit(const FaultRun& run, int code, FailureSite site, const std::string& what) {
    const auto& wait = run.after_command();
    EXPECT_EQ(wait.mode, ScreenMode::text) << what;
    EXPECT_EQ(wait.row(12),
              "ERROR " + std::to_string(code) + "  IN LINE " + std::to_string(site_number(site)))
        << what;
    EXPECT_EQ(wait.row(15), std::string(23, ' ') + "PRESS ANY KEY TO RETURN TO SYSTEM") << what;
    EXPECT_EQ(run.backend.keys_left(), run.after_keys - 1) << what << ": ends after the key";
    EXPECT_EQ(run.row(12), "") << what << ": the screen is cleared at the end";
}

Bytes random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// A picture file of the program's own format holding `image`.
Bytes picture_file(const Bytes& image) {
    const std::uint8_t header[] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    Bytes file(std::begin(header), std::end(header));
    file.reserve(sizeof header + image.size() + 1);
    file.insert(file.end(), image.begin(), image.end());
    file.push_back(0x1A);
    return file;
}

// A picture of stripes in the drawing area, blank on the status band.
Bytes striped_picture() {
    Bytes image(16384, 0);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37);
    return picture_file(image);
}

// F1 hides the cursor and the move shows it again at (0, 0), where it
// stays as a drawn pixel; the cursor goes on to (1, 0).
const std::string draw_a_pixel = "<F1><Right>";

const Fault save_faults[] = {
    {FileOperation::list, 1, "list"},   {FileOperation::open_write, 1, "open_write"},
    {FileOperation::write, 1, "write"}, {FileOperation::sync_file, 1, "sync_file"},
    {FileOperation::close, 1, "close"}, {FileOperation::rename, 1, "rename"}};

// Saving the picture, from F2 and from the close dialog: the disk rows go
// back to drawing, anything else ends the program; the old file stays.
TEST(DiskFaults, SavingAPictureKeepsTheOldFile) {
    const Bytes old_file = striped_picture();
    struct Way {
        const char* name;
        Script script;
        FailureSite site;
    };
    const Way ways[] = {
        {"F2", {start_keys + draw_a_pixel, "<F2>n<Enter>", two_keys}, FailureSite::picture_save},
        {"close", {start_keys + draw_a_pixel, "", two_keys, true}, FailureSite::close_save}};
    for (const Way& way : ways) {
        for (const Fault& fault : save_faults) {
            for (const HostError& e : host_errors) {
                const std::string what = std::string(way.name) + " " + fault.name + " " + e.name;
                const FaultRun run(way.script, fault, e.error, {{"DEFAULT.PIC", old_file}});
                ASSERT_EQ(run.fired, 1) << what;
                EXPECT_EQ(run.folder.read("DEFAULT.PIC"), old_file) << what;
                EXPECT_EQ(run.names(), std::vector<std::string>{"DEFAULT.PIC"})
                    << what << ": nothing left beside the old file";
                if (table_row(Step::save, e.writing) == Row::fatal) {
                    EXPECT_TRUE(run.backend.messages.empty()) << what;
                    expect_fatal_exit(run, e.writing, way.site, what);
                    continue;
                }
                EXPECT_EQ(run.backend.messages, std::vector<std::string>{disk_message(e.writing)})
                    << what;
                EXPECT_EQ(run.after_command().row(25), readout(1))
                    << what << ": no restart question";
                EXPECT_EQ(run.screen().mode, ScreenMode::graphics) << what;
                EXPECT_EQ(run.row(25), readout(3)) << what << ": the keys move the cursor";
                EXPECT_EQ(run.platform.read_pixel(0, 0), 3) << what << ": the drawing stays";
            }
        }
    }
}

// The same faults when no file had that name: nothing is left behind.
TEST(DiskFaults, AFailedFirstSaveLeavesNoFile) {
    for (const Fault& fault : save_faults) {
        for (const HostError& e : {host_errors[0], host_errors[3]}) {
            const FaultRun run({start_keys + draw_a_pixel, "<F2>n<Enter>", two_keys}, fault,
                               e.error, {});
            ASSERT_EQ(run.fired, 1) << fault.name;
            EXPECT_TRUE(run.names().empty()) << fault.name << " " << e.name;
        }
    }
}

// Start-up load: any failure brings the setup dialog back with no message.
TEST(DiskFaults, TheStartUpLoadAsksAgain) {
    const Fault faults[] = {{FileOperation::list, 1, "list"},
                            {FileOperation::open_read, 1, "open_read"},
                            {FileOperation::read, 1, "read"},
                            {FileOperation::read, 2, "read midway"}};
    const Script script{"", "<Space><Enter><Enter><Enter><Enter>",
                        "<Enter>n<Enter><Enter><Esc><Right>"};
    for (const Fault& fault : faults) {
        for (const HostError& e : host_errors) {
            const std::string what = std::string(fault.name) + " " + e.name;
            const FaultRun run(script, fault, e.error, {{"DEFAULT.PIC", striped_picture()}});
            ASSERT_EQ(run.fired, 1) << what;
            ASSERT_EQ(table_row(Step::startup_load, e.reading), Row::own);
            EXPECT_TRUE(run.backend.messages.empty()) << what;
            const auto& dialog = run.after_command();
            EXPECT_EQ(dialog.mode, ScreenMode::text) << what;
            EXPECT_EQ(dialog.row(5), "FILE NAME TO LOAD/SAVE DRAWING.") << what;
            EXPECT_EQ(run.screen().mode, ScreenMode::graphics) << what;
            EXPECT_EQ(run.row(25), readout(1)) << what << ": the dialog goes on to drawing";
            EXPECT_EQ(run.platform.read_pixel(5, 5), 0) << what << ": nothing of the file";
        }
    }
}

// The load command: any failure shows its own message and asks again.
TEST(DiskFaults, TheLoadCommandAsksAgain) {
    const Fault faults[] = {{FileOperation::list, 1, "list"},
                            {FileOperation::open_read, 1, "open_read"},
                            {FileOperation::read, 1, "read"},
                            {FileOperation::read, 2, "read midway"}};
    const Script script{start_keys + "<Right>", "<Ctrl+F1>y<Enter>OLD<Enter>", "n<Enter><Right>"};
    for (const Fault& fault : faults) {
        for (const HostError& e : host_errors) {
            const std::string what = std::string(fault.name) + " " + e.name;
            const FaultRun run(script, fault, e.error, {{"OLD.PIC", striped_picture()}});
            ASSERT_EQ(run.fired, 1) << what;
            ASSERT_EQ(table_row(Step::picture_load, e.reading), Row::own);
            EXPECT_EQ(run.backend.messages, std::vector<std::string>{".PIC FILE NOT FOUND!"})
                << what;
            EXPECT_EQ(run.after_command().row(25), "LOAD A FILE <Y/N>") << what;
            EXPECT_EQ(run.row(25), readout(2)) << what;
            EXPECT_EQ(run.program.picture.name, "OLD.PIC") << what;
        }
    }
}

// Ctrl+F4: a disk refusing the file's opening asks for the name again, one
// failing once writing began (full, or failing to flush the file) ends the
// command; the old file stays whole and no torn new one is left.
TEST(DiskFaults, SavingAPatternKeepsTheOldFile) {
    // Longer than a pattern file, so a save would keep its tail.
    const Bytes old_file = random_bytes(8100, 1);
    Bytes saved = old_file;
    std::fill(saved.begin(), saved.begin() + 8000, 0);
    struct Case {
        Fault fault;
        bool opening;
    };
    const Case cases[] = {{{FileOperation::list, 1, "list of the old file"}, true},
                          {{FileOperation::open_read, 1, "open_read of the old file"}, true},
                          {{FileOperation::read, 1, "read of the old file"}, true},
                          {{FileOperation::list, 2, "list of the new file"}, true},
                          {{FileOperation::open_write, 1, "open_write"}, true},
                          {{FileOperation::write, 1, "write"}, false},
                          {{FileOperation::sync_file, 1, "sync_file"}, false},
                          {{FileOperation::close, 1, "close"}, false},
                          {{FileOperation::rename, 1, "rename"}, false}};
    const Script script{start_keys, "<Ctrl+F4>old<Enter>", "<Esc>" + two_keys};
    for (const Case& c : cases) {
        for (const HostError& e : host_errors) {
            const std::string what = std::string(c.fault.name) + " " + e.name;
            const bool reading = reads(c.fault.operation) ||
                                 (c.fault.operation == FileOperation::list && c.fault.nth == 1);
            const int code = reading ? e.reading : e.writing;
            const FaultRun run(script, c.fault, e.error, {{"OLD.PTN", old_file}});
            ASSERT_EQ(run.fired, 1) << what;
            EXPECT_EQ(run.names(), std::vector<std::string>{"OLD.PTN"}) << what;
            if (code == 53) {
                // An old file the host will not let be read is taken for
                // none: the new one replaces it whole, without its tail.
                EXPECT_TRUE(run.backend.messages.empty()) << what;
                EXPECT_EQ(run.folder.read("OLD.PTN"), Bytes(8000, 0)) << what;
                EXPECT_EQ(run.after_command().row(25), readout(0)) << what;
                continue;
            }
            EXPECT_EQ(run.folder.read("OLD.PTN"), old_file) << what;
            if (table_row(Step::save, code) == Row::fatal) {
                expect_fatal_exit(run, code, FailureSite::pattern_save, what);
                continue;
            }
            EXPECT_EQ(run.backend.messages, std::vector<std::string>{disk_message(code)}) << what;
            EXPECT_EQ(run.after_command().row(25), c.opening ? "SAVE PATTERN [Name]" : readout(0))
                << what;
            EXPECT_EQ(run.row(25), readout(2)) << what << ": the keys move the cursor";
        }
    }
    // Without a fault the same keys keep the old file's tail.
    const FaultRun clean(script, {FileOperation::list, 1, "none"}, 0, {{"OLD.PTN", old_file}});
    EXPECT_EQ(clean.folder.read("OLD.PTN"), saved);
}

// Ctrl+F3: the disk rows ask for the name again, the rest is the pattern
// row; the buffer is only replaced by a whole read.
TEST(DiskFaults, LoadingAPatternKeepsTheBufferOrAsksAgain) {
    const Bytes file = random_bytes(8000, 2);
    const Fault faults[] = {{FileOperation::list, 1, "list"},
                            {FileOperation::open_read, 1, "open_read"},
                            {FileOperation::read, 1, "read"}};
    const Script script{start_keys, "<Ctrl+F3>old<Enter>", "<Esc><Right>"};
    for (const Fault& fault : faults) {
        for (const HostError& e : host_errors) {
            const std::string what = std::string(fault.name) + " " + e.name;
            const FaultRun run(script, fault, e.error, {{"OLD.PTN", file}});
            ASSERT_EQ(run.fired, 1) << what;
            const auto& buffer = run.program.patterns.buffer();
            EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](auto b) { return b == 0; }))
                << what;
            if (table_row(Step::pattern_load, e.reading) == Row::disk) {
                EXPECT_EQ(run.backend.messages, std::vector<std::string>{disk_message(e.reading)})
                    << what;
                EXPECT_EQ(run.after_command().row(25), "LOAD PATTERN [Name]") << what;
            } else {
                EXPECT_EQ(run.backend.messages, std::vector<std::string>{"PATTERN NOT FOUND!"})
                    << what;
                EXPECT_EQ(run.after_command().row(25), readout(0)) << what;
            }
            EXPECT_EQ(run.row(25), readout(1)) << what;
        }
    }
    // A fault after the 8000 bytes a pattern needs does not count.
    const FaultRun late(script, {FileOperation::read, 2, "late read"}, EIO, {{"OLD.PTN", file}});
    ASSERT_EQ(late.fired, 1);
    EXPECT_TRUE(late.backend.messages.empty());
    EXPECT_EQ(late.program.patterns.buffer()[0], file[0]);
    EXPECT_EQ(late.program.patterns.buffer()[1], file[1]);
}

// Alt+T: a missing font and the disk rows ask for the font again; any other
// failure ends the program. Font 6 is longer than one host read.
TEST(DiskFaults, OpeningAFontAsksAgainOrEnds) {
    const Fault faults[] = {{FileOperation::list, 1, "list of the drive"},
                            {FileOperation::open_read, 1, "open_read"},
                            {FileOperation::read, 1, "read"},
                            {FileOperation::read, 2, "read midway"}};
    const Script script{start_keys, "<Alt+T>6<Enter>", "1<Enter>" + two_keys};
    for (const Fault& fault : faults) {
        for (const HostError& e : host_errors) {
            const std::string what = std::string(fault.name) + " " + e.name;
            const FaultRun run(script, fault, e.error, {});
            ASSERT_EQ(run.fired, 1) << what;
            const auto& next = run.after_command();
            if (fault.operation == FileOperation::list && e.reading == 53) {
                // The drive cannot be searched; the installed font is used.
                EXPECT_TRUE(run.backend.messages.empty()) << what;
                EXPECT_EQ(next.row(25), letter_colour_question) << what;
                continue;
            }
            switch (table_row(Step::font, e.reading)) {
                case Row::fatal:
                    expect_fatal_exit(run, e.reading, FailureSite::font_open, what);
                    continue;
                case Row::own:
                    EXPECT_EQ(run.backend.messages,
                              std::vector<std::string>{"FONT FILE NOT FOUND!"})
                        << what;
                    break;
                case Row::disk:
                    EXPECT_EQ(run.backend.messages,
                              std::vector<std::string>{disk_message(e.reading)})
                        << what;
                    break;
            }
            EXPECT_EQ(next.row(25), "ENTER FONT <1 - 8>") << what;
            EXPECT_EQ(run.backend.wait_after(run.command_end + 2).row(25), letter_colour_question)
                << what << ": another font loads";
        }
    }
}

// Help, from Alt+H, the setup's first page and the print command: the disk
// rows try the page again, every other failure is the help row, which
// returns to the caller after a key.
TEST(DiskFaults, OpeningHelpTriesAgainOrReturnsToTheCaller) {
    struct Caller {
        const char* name;
        Script script;
        std::string back;  // the status band once help is left
    };
    const Caller callers[] = {
        {"Alt+H", {start_keys, "<Alt+H>", "x<Esc><Right>"}, readout(1)},
        {"setup", {"<Space><Enter>n<Enter><Enter>", "", "x<Esc><Right>"}, readout(1)},
        // Back at its prompt, Esc ends the print command.
        {"print", {start_keys, "<Ctrl+F2><Alt+H>", "x<Esc><Esc><Right>"}, readout(1)}};
    const Fault faults[] = {{FileOperation::list, 1, "list of the drive"},
                            {FileOperation::open_read, 1, "open_read"},
                            {FileOperation::read, 1, "read"}};
    for (const Caller& caller : callers) {
        for (const Fault& fault : faults) {
            for (const HostError& e : host_errors) {
                const std::string what = std::string(caller.name) + " " + fault.name + " " + e.name;
                const FaultRun run(caller.script, fault, e.error, {});
                ASSERT_EQ(run.fired, 1) << what;
                const auto& shown = run.after_command();
                EXPECT_EQ(shown.mode, ScreenMode::text) << what;
                const bool found_elsewhere =
                    fault.operation == FileOperation::list && e.reading == 53;
                if (!found_elsewhere && table_row(Step::help, e.reading) == Row::own) {
                    EXPECT_TRUE(run.backend.messages.empty()) << what;
                    EXPECT_EQ(shown.row(12), "HELP FILE NOT FOUND!") << what;
                    EXPECT_EQ(shown.row(14), "HELP FILES MUST BE ON DEFAULT DRIVE!!") << what;
                    EXPECT_EQ(shown.row(18), "PRESS ANY KEY TO RESUME") << what;
                } else {
                    const std::vector<std::string> reported =
                        found_elsewhere ? std::vector<std::string>{}
                                        : std::vector<std::string>{disk_message(e.reading)};
                    EXPECT_EQ(run.backend.messages, reported) << what;
                    EXPECT_FALSE(shown.row(1).empty()) << what << ": the page is shown";
                    EXPECT_NE(shown.row(12), "HELP FILE NOT FOUND!") << what;
                }
                EXPECT_EQ(run.screen().mode, ScreenMode::graphics) << what;
                EXPECT_EQ(run.row(25), caller.back) << what;
            }
        }
    }
}

// Alt+D: a listing that fails is the directory row, and the command goes on
// to the free space; a free space that cannot be asked shows none.
TEST(DiskFaults, TheDirectoryGoesOnPastAFailure) {
    const Script script{start_keys, "<Alt+D>C<Enter>", "x<Right>"};
    const std::vector<std::pair<std::string, Bytes>> files = {{"OLD.PTN", Bytes(8000, 0)}};
    for (const HostError& e : host_errors) {
        const FaultRun listing(script, {FileOperation::list, 1, "list"}, e.error, files);
        ASSERT_EQ(listing.fired, 1) << e.name;
        ASSERT_EQ(table_row(Step::listing, e.reading), Row::own);
        const auto& shown = listing.after_command();
        EXPECT_EQ(shown.row(1), "NO  [Picture  or  Pattern]  FILES FOUND!!") << e.name;
        EXPECT_EQ(shown.row(3).substr(0, 22), "DIRECTORY FOR DRIVE C:") << e.name;
        EXPECT_EQ(shown.row(25), std::string(26, ' ') + "PRESS ANY KEY TO CONTINUE") << e.name;
        EXPECT_EQ(listing.row(25), readout(1)) << e.name;

        const FaultRun space(script, {FileOperation::free_space, 1, "free space"}, e.error, files);
        ASSERT_EQ(space.fired, 1) << e.name;
        const auto& counted = space.after_command();
        EXPECT_EQ(counted.row(1), "OLD     .PTN") << e.name;
        EXPECT_EQ(counted.row(3), "DIRECTORY FOR DRIVE C:       0   BYTES FREE") << e.name;
        EXPECT_EQ(space.row(25), readout(1)) << e.name;
    }
}

// A failed save from the close dialog while a text screen is up reports
// there and puts that screen back as it was.
TEST(DiskFaults, AFailedCloseSaveOnATextScreenPutsItBack) {
    for (const char* inside : {"<Alt+H>", "<Alt+D>C<Enter>", "<Ctrl+F2><Alt+H>"}) {
        const FaultRun run({start_keys + draw_a_pixel + inside, "", "x", true},
                           {FileOperation::write, 1, "write"}, ENOSPC, {});
        ASSERT_EQ(run.fired, 1) << inside;
        EXPECT_EQ(run.backend.messages, std::vector<std::string>{"DISK FULL!!"}) << inside;
        const auto& before = run.backend.first_wait_after(run.command_end);
        const auto& after = run.after_command();
        EXPECT_EQ(after.mode, ScreenMode::text) << inside;
        EXPECT_EQ(after.rows, before.rows) << inside;
    }
}

// A disk that keeps failing: every command still waits for the user, who
// can leave it; nothing retries for ever.
TEST(DiskFaults, AFaultThatStaysNeverLocksTheProgram) {
    struct Case {
        Script script;
        int cursor_x;  // back in the command loop
    };
    const Case cases[] = {
        {{start_keys + draw_a_pixel, "<F2>n<Enter>", "<Esc><Right>"}, 2},
        {{start_keys + draw_a_pixel, "", "<Right>", true}, 2},
        {{start_keys, "<Ctrl+F1>y<Enter>OLD<Enter>", "n<Enter><Right>"}, 1},
        {{start_keys, "<Ctrl+F4>old<Enter>", "old<Enter><Esc><Right>"}, 1},
        {{start_keys, "<Ctrl+F3>old<Enter>", "old<Enter><Esc><Right>"}, 1},
        {{start_keys, "<Alt+T>6<Enter>", "6<Enter><Esc>n<Enter><Right>"}, 1},
        {{start_keys, "<Alt+H>", "x<Esc><Right>"}, 1},
        {{start_keys, "<Ctrl+F2><Alt+H>", "x<Esc><Esc><Right>"}, 1},
        {{start_keys, "<Alt+D>C<Enter>", "x<Right>"}, 1},
        // The start-up load, then the first help page, fail every time.
        {{"", "<Space><Enter><Enter><Enter><Enter>", "<Enter>n<Enter><Enter><Esc><Right>"}, 1}};
    for (const Case& c : cases) {
        for (const int error : {ENODEV, ENOSPC, ENOENT}) {
            const std::string what = c.script.keys + " " + std::to_string(error);
            std::unique_ptr<FaultRun> run;
            ASSERT_NO_THROW(run = std::make_unique<FaultRun>(
                                c.script, Fault{FileOperation::list, 0, "every"}, error,
                                std::vector<std::pair<std::string, Bytes>>{}))
                << what;
            EXPECT_GT(run->fired, 0) << what;
            EXPECT_EQ(run->backend.keys_left(), 0u) << what;
            EXPECT_EQ(run->screen().mode, ScreenMode::graphics) << what;
            EXPECT_EQ(run->row(25), readout(c.cursor_x)) << what;
        }
    }
}

// A drive whose files live elsewhere too (the web page's storage) is brought
// up to date before every scan: what arrived meanwhile is listed, read and
// replaced rather than saved beside.
TEST(DiskFaults, TheFolderIsBroughtUpToDateBeforeEachScan) {
    TempFolder folder;
    Drives drives;
    drives.mount('C', folder.path());
    int scans = 0;
    drives.before_scan = [&](const std::filesystem::path& scanned) {
        EXPECT_EQ(scanned, folder.path());
        if (++scans == 1) folder.write("house.pic", {1, 2, 3});
    };
    EXPECT_EQ(drives.list_files('C', "PIC").names, std::vector<std::string>{"HOUSE.PIC"});
    EXPECT_EQ(drives.read_file("HOUSE.PIC", 16).bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    const std::vector<std::uint8_t> replaced = {4, 5};
    EXPECT_EQ(drives.write_file("HOUSE.PIC", replaced), 0);
    EXPECT_EQ(folder.read("house.pic"), replaced);
    EXPECT_EQ(scans, 3);
}

}  // namespace
}  // namespace zadiriz::testing
