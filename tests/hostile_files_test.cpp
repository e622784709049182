// SPDX-License-Identifier: GPL-2.0-or-later
// Files that are not what their names promise: pipes, devices and folders,
// huge files, planted links, files the user may not write, several names
// for one file, and two programs saving the same name at once.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>

#include "harness.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A picture file of the program's own format; `seed` varies its image.
Bytes picture_bytes(int seed) {
    Bytes file = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    for (int i = 0; i < 16384; ++i) file.push_back(static_cast<std::uint8_t>(i * 7 + seed));
    file.push_back(0x1A);
    return file;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> all_rows(const Session& session) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(session.row(row));
    return rows;
}

enum class Kind { pipe, endless, folder };

void make(const fs::path& path, Kind kind) {
    switch (kind) {
        case Kind::pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); break;
        case Kind::endless: fs::create_symlink("/dev/zero", path); break;
        case Kind::folder: fs::create_directory(path); break;
    }
}

bool still(const fs::path& path, Kind kind) {
    const fs::file_status status = fs::symlink_status(path);
    switch (kind) {
        case Kind::pipe: return fs::is_fifo(status);
        case Kind::endless: return fs::is_symlink(status);
        case Kind::folder: return fs::is_directory(status);
    }
    return false;
}

const std::pair<Kind, const char*> kinds[] = {
    {Kind::pipe, "a pipe"}, {Kind::endless, "a link to /dev/zero"}, {Kind::folder, "a folder"}};

// Each reader goes on at once, exactly as if the name were missing (the
// font and the help page then come from the installed data).
TEST(HostileFiles, ReadersTakeWhatIsNotAFileForAMissingOne) {
    struct Reader {
        const char* name;
        const char* file;
        std::string script;
    };
    const Reader readers[] = {
        {"picture at start-up", "DEFAULT.PIC", "<Space><Enter>y<Enter><Enter>"},
        {"picture load", "OLD.PIC", start_keys + "<Ctrl+F1>y<Enter>old<Enter>"},
        {"pattern load", "OLD.PTN", start_keys + "<Ctrl+F3>old<Enter>"},
        {"font", "ZIDO-1.FNT", start_keys + "<Alt+T>1<Enter>"},
        {"help at start-up", "RIR-1.HLP", "<Space><Enter>n<Enter><Enter>"},
    };
    for (const Reader& reader : readers) {
        const auto missing = run(reader.script);
        for (const auto& [kind, kind_name] : kinds) {
            const std::string what = std::string(reader.name) + ", " + kind_name;
            TempFolder drive;
            make(drive.path() / reader.file, kind);
            RunOptions options;
            options.drives = {{'C', drive.path()}};
            const auto session = run(reader.script, options);
            EXPECT_EQ(session->messages(), missing->messages()) << what;
            EXPECT_EQ(all_rows(*session), all_rows(*missing)) << what;
            EXPECT_TRUE(still(drive.path() / reader.file, kind)) << what;
        }
    }
}

// A save to such a name is refused and leaves it as it was.
TEST(HostileFiles, SavesRefuseWhatIsNotAFile) {
    const std::pair<const char*, std::string> saves[] = {
        {"OLD.PIC", "<F1><Right><F2>y<Enter>old<Enter>"}, {"OLD.PTN", "<Ctrl+F4>old<Enter>"}};
    for (const auto& [file, keys] : saves) {
        for (const auto& [kind, kind_name] : kinds) {
            const std::string what = std::string(file) + ", " + kind_name;
            TempFolder drive;
            make(drive.path() / file, kind);
            RunOptions options;
            options.drives = {{'C', drive.path()}};
            const auto session = run_from_loop(keys, options);
            EXPECT_EQ(session->messages(), std::vector<std::string>{"DEVICE NOT AVAILABLE!!"})
                << what;
            EXPECT_TRUE(still(drive.path() / file, kind)) << what;
            EXPECT_EQ(names_in(drive.path()), std::vector<std::string>{file}) << what;
        }
    }
}

// A sparse file of 40 GiB: the picture in its first bytes loads; a pattern
// save, which would have to copy the old file beside itself, is refused.
TEST(HostileFiles, HugeFilesAreReadOnlyAsFarAsTheFormatGoes) {
    TempFolder drive;
    const Bytes picture = picture_bytes(3);
    const std::uintmax_t huge = 40ULL << 30;
    write_file_bytes(drive.path() / "HUGE.PIC", picture);
    write_file_bytes(drive.path() / "HUGE.PTN", {6, 0, 2, 0});
    std::error_code error;
    fs::resize_file(drive.path() / "HUGE.PIC", huge, error);
    if (!error) fs::resize_file(drive.path() / "HUGE.PTN", huge, error);
    if (error)
        GTEST_SKIP() << "this file system holds no sparse file of 40 GiB: " << error.message();
    RunOptions options;
    options.drives = {{'C', drive.path()}};

    const auto loaded = run_from_loop("<Ctrl+F1>y<Enter>huge<Enter>", options);
    EXPECT_TRUE(loaded->messages().empty());
    VideoMemory expected{};
    std::copy_n(picture.begin() + 7, expected.size(), expected.begin());
    fill_box(expected, 0, 192, 319, 199, 0);
    VideoMemory shown = loaded->screen().video;
    fill_box(shown, 0, 192, 319, 199, 0);
    set_pixel(shown, 0, 0, read_pixel(shown, 0, 0) ^ 3);
    EXPECT_TRUE(same_pixels(expected, shown));

    const auto saved = run_from_loop("<Ctrl+F4>huge<Enter><Esc>", options);
    EXPECT_EQ(saved->messages(), std::vector<std::string>{"DISK FULL!!"});
    EXPECT_EQ(fs::file_size(drive.path() / "HUGE.PTN"), huge);
    EXPECT_EQ(names_in(drive.path()), (std::vector<std::string>{"HUGE.PIC", "HUGE.PTN"}));
}

// Links are read wherever they lead; a save follows one only to a file in
// the drive's own folder and otherwise writes nothing anywhere.
TEST(HostileFiles, ASaveNeverWritesThroughALinkOutOfTheDrive) {
    TempFolder outside;
    const Bytes victim = {'v', 'i', 'c', 't', 'i', 'm'};
    const fs::path victim_path = outside.path() / "victim";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, fs::path>> links;
        // Where the new picture lands, or none when the save is refused.
        const char* landing;
    };
    const fs::path none = outside.path() / "none";
    const Case cases[] = {
        {"a link planted at the old temporary name",
         {{"HOUSE.PIC.zadiriz-new", victim_path}},
         "HOUSE.PIC"},
        {"a link out of the drive", {{"HOUSE.PIC", victim_path}}, nullptr},
        {"a dangling link out of the drive", {{"HOUSE.PIC", none}}, nullptr},
        {"a link out in another case", {{"house.pic", victim_path}}, nullptr},
        {"a link to a link out", {{"HOUSE.PIC", "OTHER.PIC"}, {"OTHER.PIC", victim_path}}, nullptr},
        {"a link within the drive", {{"HOUSE.PIC", "OTHER.PIC"}}, "OTHER.PIC"},
        {"a link through the parent folder back in",
         {{"HOUSE.PIC", "../D/OTHER.PIC"}},
         "OTHER.PIC"},
    };
    for (const Case& c : cases) {
        write_file_bytes(victim_path, victim);
        TempFolder parent;
        const fs::path drive = parent.path() / "D";
        fs::create_directory(drive);
        const bool other_is_file = c.landing && std::string(c.landing) == "OTHER.PIC";
        if (other_is_file) write_file_bytes(drive / "OTHER.PIC", {1, 2, 3});
        for (const auto& [name, to] : c.links) fs::create_symlink(to, drive / name);
        RunOptions options;
        options.drives = {{'C', drive}};
        const auto session = run_from_loop("<F1><Right><F2>y<Enter>house<Enter>", options);
        EXPECT_EQ(read_file_bytes(victim_path), victim) << c.name;
        EXPECT_FALSE(fs::exists(none)) << c.name;
        if (!c.landing) {
            EXPECT_EQ(session->messages(), std::vector<std::string>{"DEVICE NOT AVAILABLE!!"})
                << c.name;
            continue;
        }
        EXPECT_TRUE(session->messages().empty()) << c.name;
        const fs::path landed = drive / c.landing;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(landed))) << c.name;
        const Bytes saved = read_file_bytes(landed);
        ASSERT_EQ(saved.size(), 16392u) << c.name;
        EXPECT_EQ(saved[7] >> 6, 3) << c.name << ": the drawn pixel";
        if (other_is_file) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(drive / "HOUSE.PIC"))) << c.name;
        }
    }

    // Reading follows a link anywhere: a link the user made may be meant.
    TempFolder drive;
    write_file_bytes(victim_path, picture_bytes(5));
    fs::create_symlink(victim_path, drive.path() / "LINK.PIC");
    RunOptions options;
    options.drives = {{'C', drive.path()}};
    const auto loaded = run_from_loop("<Ctrl+F1>y<Enter>link<Enter>", options);
    EXPECT_TRUE(loaded->messages().empty());
    EXPECT_EQ(loaded->screen().video[100], picture_bytes(5)[107]);
}

// Runs `body` in a child process as a user who is not root (dropping to
// nobody when the tests run as root) and gives its exit status; -1 when the
// child could not drop its rights.
int as_ordinary_user(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

TEST(HostileFiles, AFileThatMayNotBeWrittenIsProtectedAndAReplacedOneKeepsItsMode) {
    TempFolder drive;
    Drives drives;
    drives.mount('C', drive.path());
    for (const fs::perms mode : {fs::perms(0604), fs::perms(0640), fs::perms(0600)}) {
        write_file_bytes(drive.path() / "KEEP.PIC", {1});
        fs::permissions(drive.path() / "KEEP.PIC", mode);
        ASSERT_EQ(drives.write_file("KEEP.PIC", picture_bytes(1)), 0);
        EXPECT_EQ(fs::status(drive.path() / "KEEP.PIC").permissions(), mode)
            << std::oct << static_cast<int>(mode);
        EXPECT_EQ(read_file_bytes(drive.path() / "KEEP.PIC"), picture_bytes(1));
    }

    // The folder is open to everyone; the file is read-only. Its owner's
    // choice holds for root too, whom the host would let write it.
    fs::permissions(drive.path(), fs::perms::all);
    write_file_bytes(drive.path() / "LOCKED.PIC", {1, 2, 3});
    fs::permissions(drive.path() / "LOCKED.PIC", fs::perms(0444));
    EXPECT_EQ(drives.write_file("LOCKED.PIC", Bytes{9}), failure_codes::write_protected);
    EXPECT_EQ(read_file_bytes(drive.path() / "LOCKED.PIC"), (Bytes{1, 2, 3}));
    const int new_file = as_ordinary_user([&] { return drives.write_file("NEW.PIC", Bytes{1}); });
    if (new_file != 0)
        GTEST_SKIP() << "no user without root may write in " << drive.path()
                     << ", so a file's own protection cannot be told apart";
    const int locked = as_ordinary_user([&] { return drives.write_file("LOCKED.PIC", Bytes{9}); });
    EXPECT_EQ(locked, failure_codes::write_protected);
    EXPECT_EQ(read_file_bytes(drive.path() / "LOCKED.PIC"), (Bytes{1, 2, 3}));
    EXPECT_EQ(fs::status(drive.path() / "LOCKED.PIC").permissions(), fs::perms(0444));
    EXPECT_EQ(names_in(drive.path()),
              (std::vector<std::string>{"KEEP.PIC", "LOCKED.PIC", "NEW.PIC"}));
}

// The second program saves while the first is writing: both saves succeed
// and the name holds one whole picture, the one renamed last.
TEST(HostileFiles, TwoProgramsSavingOneNameEachReplaceItWhole) {
    TempFolder drive;
    Drives first, second;
    first.mount('C', drive.path());
    second.mount('C', drive.path());
    int second_result = -1;
    first.fault = [&](FileOperation op, const fs::path&) {
        if (op == FileOperation::write && second_result == -1)
            second_result = second.write_file("DEFAULT.PIC", picture_bytes(2));
        return 0;
    };
    EXPECT_EQ(first.write_file("DEFAULT.PIC", picture_bytes(1)), 0);
    EXPECT_EQ(second_result, 0);
    EXPECT_EQ(read_file_bytes(drive.path() / "DEFAULT.PIC"), picture_bytes(1));
    EXPECT_EQ(names_in(drive.path()), std::vector<std::string>{"DEFAULT.PIC"});
}

// A save killed between the making of its new file and the rename leaves
// a hidden name behind; the next save in that folder removes every such
// name that no running save holds. Killed at random while saving the way a
// file system without unnamed files takes, a few times over.
TEST(HostileFiles, TheNextSaveRemovesWhatKilledSavesLeft) {
    TempFolder drive;
    const auto without_unnamed_files = [](FileOperation op, const fs::path&) {
        return op == FileOperation::open_unnamed ? EOPNOTSUPP : 0;
    };
    std::mt19937 random(27);
    for (int kill = 0; kill < 4; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0) << std::strerror(errno);
        if (saver == 0) {
            Drives drives;
            drives.mount('C', drive.path());
            drives.fault = without_unnamed_files;
            for (int n = 0;; ++n) drives.write_file("HOUSE.PIC", picture_bytes(n));
        }
        ::usleep(2000 + static_cast<useconds_t>(random() % 20000));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
    }
    // A save still writing holds its file, and what only looks like the
    // program's is not the program's.
    const std::vector<std::string> not_leftovers = {
        ".HOUSE.PIC.0000abcd.zadiriz-new", ".HOUSE.PIC.1234567.zadiriz-new",
        ".HOUSE.PIC.0000ABCD.zadiriz-new", "HOUSE.PIC.0000abcd.zadiriz-new"};
    for (const std::string& name : not_leftovers) write_file_bytes(drive.path() / name, {1});
    const int held = ::open((drive.path() / not_leftovers[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    write_file_bytes(drive.path() / ".OTHER.PIC.0000beef.zadiriz-new", {2});
    fs::create_symlink("HOUSE.PIC", drive.path() / ".LINK.PIC.0000cafe.zadiriz-new");

    Drives drives;
    drives.mount('C', drive.path());
    ASSERT_EQ(drives.write_file("OTHER.PIC", picture_bytes(1)), 0);
    ::close(held);
    std::vector<std::string> expected = not_leftovers;
    expected.push_back(".LINK.PIC.0000cafe.zadiriz-new");
    expected.push_back("HOUSE.PIC");
    expected.push_back("OTHER.PIC");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(drive.path()), expected);
    EXPECT_EQ(read_file_bytes(drive.path() / "OTHER.PIC"), picture_bytes(1));
}

// Where the file system has files without a name, the new file is one
// until it is whole: a program killed while writing leaves nothing.
TEST(HostileFiles, TheNewFileHasNoNameWhileItIsWritten) {
    TempFolder drive;
    const int probe = ::open(drive.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) GTEST_SKIP() << "the file system of " << drive.path() << " has no such files";
    ::close(probe);
    Drives drives;
    drives.mount('C', drive.path());
    write_file_bytes(drive.path() / "HOUSE.PIC", {1});
    std::vector<std::string> seen;
    drives.fault = [&](FileOperation op, const fs::path&) {
        if (op == FileOperation::write || op == FileOperation::sync_file)
            seen = names_in(drive.path());
        return 0;
    };
    ASSERT_EQ(drives.write_file("HOUSE.PIC", picture_bytes(1)), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"HOUSE.PIC"});
    EXPECT_EQ(read_file_bytes(drive.path() / "HOUSE.PIC"), picture_bytes(1));
}

// A host name as long as the file system allows is saved over under its
// alias, whether the new file starts without a name or with a hidden one,
// which must fit in the folder too.
TEST(HostileFiles, ANameAsLongAsTheHostAllowsIsSavedOver) {
    TempFolder drive;
    const std::string name = std::string(251, 'a') + ".pic";
    write_file_bytes(drive.path() / name, {1});
    for (const int unnamed : {0, EOPNOTSUPP}) {
        Drives drives;
        drives.mount('C', drive.path());
        drives.fault = [&](FileOperation op, const fs::path&) {
            return op == FileOperation::open_unnamed ? unnamed : 0;
        };
        ASSERT_EQ(drives.write_file("AAAAAA~1.PIC", picture_bytes(unnamed)), 0) << unnamed;
        EXPECT_EQ(read_file_bytes(drive.path() / name), picture_bytes(unnamed)) << unnamed;
        EXPECT_EQ(names_in(drive.path()), std::vector<std::string>{name}) << unnamed;
    }
}

// The folder is synced once the new file has its name, and a failing sync
// is reported like any other failure of the save.
TEST(HostileFiles, TheFolderIsSyncedAfterTheRename) {
    TempFolder drive;
    Drives drives;
    drives.mount('C', drive.path());
    std::vector<FileOperation> steps;
    fs::path synced;
    int error = 0;
    drives.fault = [&](FileOperation op, const fs::path& path) {
        steps.push_back(op);
        if (op != FileOperation::sync_folder) return 0;
        synced = path;
        return error;
    };
    ASSERT_EQ(drives.write_file("A.PIC", Bytes{1}), 0);
    EXPECT_EQ(steps,
              (std::vector<FileOperation>{FileOperation::list, FileOperation::open_write,
                                          FileOperation::open_unnamed, FileOperation::write,
                                          FileOperation::sync_file, FileOperation::close,
                                          FileOperation::rename, FileOperation::sync_folder}));
    EXPECT_TRUE(fs::equivalent(synced, drive.path()));

    error = EIO;
    FileOperation failed_at{};
    EXPECT_EQ(drives.write_file("A.PIC", Bytes{2}, &failed_at), failure_codes::device_io_error);
    EXPECT_EQ(failed_at, FileOperation::sync_folder);
    EXPECT_EQ(read_file_bytes(drive.path() / "A.PIC"), Bytes{2}) << "the rename itself took place";
}

// house.pic, HoUsE.PiC and HOUSE.PIC are one name to the program: the
// upper-case spelling, else the first in byte order, is read and replaced.
TEST(HostileFiles, OfNamesThatDifferInCaseOneIsReadAndReplaced) {
    const std::vector<std::string> all = {"house.pic", "HoUsE.PiC", "HOUSE.PIC"};
    for (std::size_t present = 2; present <= 3; ++present) {
        TempFolder drive;
        Drives drives;
        drives.mount('C', drive.path());
        for (std::size_t i = 0; i < present; ++i)
            write_file_bytes(drive.path() / all[i], {static_cast<std::uint8_t>(i)});
        const std::string chosen = present == 3 ? "HOUSE.PIC" : "HoUsE.PiC";
        const FileRead read = drives.read_file("house.pic", 10);
        EXPECT_EQ(read.bytes, read_file_bytes(drive.path() / chosen)) << present;
        ASSERT_EQ(drives.write_file("House.Pic", Bytes{9}), 0);
        for (std::size_t i = 0; i < present; ++i)
            EXPECT_EQ(read_file_bytes(drive.path() / all[i]),
                      all[i] == chosen ? Bytes{9} : Bytes{static_cast<std::uint8_t>(i)})
                << all[i];
        EXPECT_EQ(drives.list_files('C', "PIC").names, std::vector<std::string>{"HOUSE.PIC"});
    }
}

}  // namespace
}  // namespace zadiriz::testing
