// SPDX-License-Identifier: GPL-2.0-or-later
// What an ending signal keeps of an unsaved drawing: a picture file under a
// name of eight safe characters at most, so the program can load it again,
// where nothing had that name, and in the user's state folder when no drive
// takes it.
#include "shell/recovery_file.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "formats/picture_format.h"
#include "harness.h"
#if !defined(__EMSCRIPTEN__)
#include "host/program_host.h"
#endif

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryFile, NamesFitTheProgramsOwnNamesAndHoldOnlySafeCharacters) {
    struct Case {
        const char* picture;
        int number;
        const char* name;
    };
    const Case cases[] = {
        {"DEFAULT.PIC", 1, "DEFAUL~1.PIC"},
        {"HOUSE.PIC", 1, "HOUSE~1.PIC"},
        {"A:HOUSE.PIC", 2, "HOUSE~2.PIC"},
        {"ABCDEFGH.PIC", 12, "ABCDE~12.PIC"},
        {"C:X.PIC", 999, "X~999.PIC"},
        {".PIC", 3, "~3.PIC"},
        // Names a save refuses: a path, a second drive, what no host takes.
        {"C:\\HOUSE.PIC", 1, "HOUSE~1.PIC"},
        {"C:/HOUSE.PIC", 1, "HOUSE~1.PIC"},
        {"SUB\\X.PIC", 1, "SUBX~1.PIC"},
        {"A:SUB/X", 4, "SUBX~4.PIC"},
        {"a*b?:<|\".PIC", 1, "AB~1.PIC"},
        {"\x01\xff-_.PIC", 1, "-_~1.PIC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recovery_name(c.picture, c.number), c.name) << c.picture << " " << c.number;
}

const std::string draw_a_pixel = "<F1><Right>";

std::vector<std::uint8_t> kept_bytes(const Session& session) {
    return picture_file_bytes(session.program.picture_to_keep());
}

#if !defined(__EMSCRIPTEN__)
// Each kind of thing planted at DEFAUL~1.PIC is passed over for the next
// name, and left exactly as it was: never opened (a pipe would hold the
// program), never followed, never replaced.
TEST(RecoveryFile, EveryNameThatIsTakenOrCannotBeWrittenIsPassedOver) {
    struct Plant {
        const char* kind;
        std::function<void(const fs::path& at, const fs::path& outside)> make;
    };
    const Plant plants[] = {
        {"a pipe",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
        {"a link to nowhere",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("NOWHERE.PIC", at); }},
        {"a link to a folder outside",
         [](const fs::path& at, const fs::path& outside) {
             fs::create_directory_symlink(outside, at);
         }},
        {"a link to a file outside",
         [](const fs::path& at, const fs::path& outside) {
             fs::create_symlink(outside / "VICTIM.PIC", at);
         }},
        {"a file nobody may read or write",
         [](const fs::path& at, const fs::path&) {
             write_file_bytes(at, {'o', 'l', 'd'});
             fs::permissions(at, fs::perms::none);
         }},
        {"a file in lower case", [](const fs::path& at, const fs::path&) {
             std::string name = at.filename().string();
             for (char& c : name)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             write_file_bytes(at.parent_path() / name, {'o', 'l', 'd'});
         }}};
    // Each alone, then all of them on the first names in turn.
    std::vector<std::vector<const Plant*>> layouts;
    for (const Plant& plant : plants) layouts.push_back({&plant});
    layouts.emplace_back();
    for (const Plant& plant : plants) layouts.back().push_back(&plant);
    for (const auto& layout : layouts) {
        const std::string what = layout.size() == 1 ? layout[0]->kind : "all of them";
        SCOPED_TRACE(what);
        TempFolder outside;
        write_file_bytes(outside.path() / "VICTIM.PIC", {'v'});
        const auto session = run_from_loop(draw_a_pixel);
        const fs::path drive = session->folder.path();
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const std::string name = "DEFAUL~" + std::to_string(i + 1) + ".PIC";
            layout[i]->make(drive / name, outside.path());
        }
        std::vector<std::pair<std::string, fs::file_type>> planted;
        for (const auto& entry : fs::directory_iterator(drive))
            planted.emplace_back(entry.path().filename().string(), entry.symlink_status().type());

        const auto kept = keep_unsaved_drawing(session->program);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->failure, 0);
        const std::string expected = "DEFAUL~" + std::to_string(layout.size() + 1) + ".PIC";
        EXPECT_EQ(kept->name, expected);
        EXPECT_EQ(read_file_bytes(drive / expected), kept_bytes(*session));
        for (const auto& [name, type] : planted)
            EXPECT_EQ(fs::symlink_status(drive / name).type(), type) << name << " was replaced";
        EXPECT_FALSE(fs::exists(fs::symlink_status(drive / "NOWHERE.PIC")))
            << "a link was followed";
        EXPECT_EQ(read_file_bytes(outside.path() / "VICTIM.PIC"), std::vector<std::uint8_t>{'v'});
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()),
                  1)
            << "written through a link outside the drive";
    }
}
#endif

// Save as C:\HOUSE: refused as a path, as typed; the recovery file and the
// next save's offer are made of the name without the path.
TEST(RecoveryFile, ARefusedNameIsKeptUnderItsSafeForm) {
    for (const std::string typed : {"C:\\HOUSE", "SUB/X"}) {
        SCOPED_TRACE(typed);
        const auto session = run_from_loop(draw_a_pixel + "<F2>y<Enter>" + typed + "<Enter><F2>");
        EXPECT_TRUE(session->folder.read("HOUSE.PIC").empty());
        EXPECT_EQ(session->program.picture.name.find_first_of("/\\"), std::string::npos)
            << session->program.picture.name;
        const std::string offer = session->row(25);
        EXPECT_EQ(offer.substr(0, offer.find(']')).find_first_of("/\\"), std::string::npos)
            << offer;
        const auto kept = keep_unsaved_drawing(session->program);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->failure, 0);
        const std::string expected = typed[0] == 'C' ? "HOUSE~1.PIC" : "SUBX~1.PIC";
        EXPECT_EQ(kept->name, expected);
        EXPECT_EQ(session->folder.read(expected), kept_bytes(*session));
    }
}

#if !defined(__EMSCRIPTEN__)
// The page has no signals, so nothing below is the page's: its host steps
// are its own, and it keeps no state folder.

// No drive takes the file (B is read-only, C full once the writing has
// begun): the state folder does, made as the user's own, and no drive is
// left with a piece of it.
TEST(RecoveryFile, WhereNoDriveTakesTheFileTheStateFolderDoes) {
    TempFolder other;
    RunOptions options;
    options.drives = {{'B', other.path()}};
    options.fault = [&other](FileOperation op, const fs::path& path) {
        if (path.parent_path() == other.path()) return op == FileOperation::open_write ? EROFS : 0;
        return op == FileOperation::write ? ENOSPC : 0;
    };
    const auto session = run_from_loop(draw_a_pixel, std::move(options));
    TempFolder home;
    const fs::path state = home.path() / "state" / "zadiriz";
    const auto lost = keep_unsaved_drawing(session->program);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->failure, failure_codes::disk_full) << "without a state folder";
    EXPECT_TRUE(fs::is_empty(other.path()) && fs::is_empty(session->folder.path()));

    const auto kept = keep_unsaved_drawing(session->program, state);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->failure, 0);
    EXPECT_EQ(kept->outside_folder, state);
    EXPECT_EQ(read_file_bytes(state / kept->name), kept_bytes(*session));
    EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
    const auto again = keep_unsaved_drawing(session->program, state);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name, "DEFAUL~2.PIC") << "the first was overwritten";
    EXPECT_TRUE(fs::is_empty(other.path()) && fs::is_empty(session->folder.path()));
}

// Keys from a script; once they are used up the signal comes, as the
// watcher of ending signals gives it, and the wait wakes. Counts finish().
class SignallingBackend final : private ScriptedKeys, public BackendDecorator {
  public:
    SignallingBackend(std::string_view script, int signal)
        : ScriptedKeys(script), BackendDecorator(scripted), signal_(signal) {}
    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        if (wait && scripted.keys_left() == 0) {
            ending.store(signal_);
            return HostEvent{HostEvent::Kind::wake, {}};
        }
        return inner_.next_event(screen, wait);
    }
    void finish(const ScreenState& screen) override {
        ++finished;
        inner_.finish(screen);
    }
    std::atomic<int> ending{0};
    int finished = 0;

  private:
    int signal_;
};

// A logout (SIGHUP) inside the line tool: the picture as the command loop
// left it is kept, the back-end is finished once, and the file is named.
TEST(RecoveryFile, ASighupKeepsTheDrawingAndFinishesTheBackEnd) {
    const auto saved = run_from_loop(draw_a_pixel + "<F2>n<Enter>");
    const std::vector<std::uint8_t> expected = saved->folder.read("DEFAULT.PIC");
    ASSERT_FALSE(expected.empty());

    TempFolder folder;
    Drives drives;
    drives.mount('C', folder.path());
    SignallingBackend backend(start_keys + draw_a_pixel + "<F10>1<Enter><Right*30><Down*4>",
                              SIGHUP);
    std::string said;
    TextOut errors(said);
    int signal = 0;
    try {
        (void)run_program(CommandLine{}, backend, drives, errors, {}, &backend.ending);
    } catch (const ProgramSignalled& ended) {
        signal = ended.signal;
    }
    errors.flush();
    EXPECT_EQ(signal, SIGHUP);
    EXPECT_EQ(backend.finished, 1);
    EXPECT_EQ(folder.read("DEFAUL~1.PIC"), expected);
    EXPECT_EQ(said, "zadiriz: the unsaved drawing is kept in " +
                        (folder.path() / "DEFAUL~1.PIC").string() + "\n");
}

#endif

}  // namespace
}  // namespace zadiriz::testing
