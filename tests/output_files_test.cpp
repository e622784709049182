// SPDX-License-Identifier: GPL-2.0-or-later
// The outputs named on the command line (dumps, the tone log, conversions
// and thumbnails) when the name already holds something: a file is
// replaced whole and keeps its mode, a device or a pipe that is read is
// written in place, and anything else is refused in one line, without
// waiting and without changing what is there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "binary_run.h"
#include "convert/conversion.h"
#include "formats/picture_format.h"
#include "harness.h"

namespace zadiriz::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Outcome = BinaryRun;

// Builds without a program binary to start (WebAssembly) skip these tests.
bool has_binary() { return std::string_view(ZADIRIZ_BINARY).size() > 0; }

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const Bytes old_bytes = {'o', 'l', 'd', '\n'};

// What is planted at the output's name before the run.
enum class Kind {
    nothing,
    own_file,
    others_file,
    read_only_file,
    link_to_file,
    dangling_link,
    null_device,
    full_device,
    folder,
    pipe_without_reader,
    pipe_with_reader
};

struct Planted {
    Kind kind;
    const char* name;
    // The exit status, and words of the one line said when it is not 0.
    int status;
    const char* words;
};

const Planted planted_kinds[] = {
    {Kind::nothing, "no file", 0, ""},
    {Kind::own_file, "a file of mode 0600", 0, ""},
    {Kind::others_file, "another user's file of mode 0640", 0, ""},
    {Kind::read_only_file, "a file of mode 0444", 1, "write protected"},
    {Kind::link_to_file, "a link to a file", 0, ""},
    {Kind::dangling_link, "a link that leads nowhere", 1, "a link that leads nowhere"},
    {Kind::null_device, "a device that takes everything", 0, ""},
    {Kind::full_device, "a device that is always full", 1, "No space left on device"},
    {Kind::folder, "a folder", 1, "it is a folder"},
    {Kind::pipe_without_reader, "a pipe nobody reads", 1, "it is a pipe with no reader"},
    {Kind::pipe_with_reader, "a pipe that is read", 0, ""},
};

// Plants `kind` at `path`; returns the reading end of a pipe that is read,
// else -1, or -2 when this kind cannot be made here (device nodes want root).
int plant(Kind kind, const fs::path& path) {
    switch (kind) {
        case Kind::nothing: break;
        case Kind::others_file:
            write_file_bytes(path, old_bytes);
            fs::permissions(path, fs::perms(0640));
            // Only root may give a file away.
            if (::chown(path.c_str(), 65534, 65534) != 0) return -2;
            break;
        case Kind::own_file:
        case Kind::read_only_file:
            write_file_bytes(path, old_bytes);
            fs::permissions(path, fs::perms(kind == Kind::own_file ? 0600 : 0444));
            break;
        case Kind::link_to_file:
            write_file_bytes(path.parent_path() / "real", old_bytes);
            fs::create_symlink("real", path);
            break;
        case Kind::dangling_link: fs::create_symlink("nowhere/at/all", path); break;
        case Kind::null_device:
        case Kind::full_device:
            // Private nodes of the memory devices: the system's own are
            // never written by a test.
            if (::mknod(path.c_str(), S_IFCHR | 0666,
                        makedev(1, kind == Kind::null_device ? 3 : 7)) != 0)
                return -2;
            break;
        case Kind::folder: fs::create_directory(path); break;
        case Kind::pipe_without_reader:
        case Kind::pipe_with_reader:
            if (::mkfifo(path.c_str(), 0644) != 0) return -2;
            if (kind == Kind::pipe_with_reader)
                return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            break;
    }
    return -1;
}

Bytes drain(int fd) {
    Bytes bytes;
    std::uint8_t buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

// Whether what was planted is still there, of its kind, as the run left
// it; `written` is whether the run was to write into it.
void expect_kept(Kind kind, const fs::path& path, bool written, const std::string& what) {
    struct stat info {};
    const bool there = ::lstat(path.c_str(), &info) == 0;
    switch (kind) {
        case Kind::nothing:
            ASSERT_TRUE(there) << what;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
            EXPECT_GT(info.st_size, 0) << what;
            break;
        case Kind::own_file:
        case Kind::read_only_file:
            ASSERT_TRUE(there) << what;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
            EXPECT_EQ(info.st_mode & 07777, kind == Kind::own_file ? 0600u : 0444u) << what;
            EXPECT_EQ(read_file_bytes(path) != old_bytes, written) << what;
            break;
        case Kind::others_file:
            ASSERT_TRUE(there) << what;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << what;
            EXPECT_EQ(info.st_mode & 07777, 0640u) << what;
            EXPECT_EQ(info.st_uid, 65534u) << what << ": the owner stays";
            EXPECT_EQ(info.st_gid, 65534u) << what;
            EXPECT_NE(read_file_bytes(path), old_bytes) << what;
            break;
        case Kind::link_to_file:
            ASSERT_TRUE(there) << what;
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << what << ": the link stays a link";
            EXPECT_NE(read_file_bytes(path.parent_path() / "real"), old_bytes) << what;
            break;
        case Kind::dangling_link:
            EXPECT_TRUE(there && S_ISLNK(info.st_mode)) << what;
            EXPECT_FALSE(fs::exists(path.parent_path() / "nowhere")) << what;
            break;
        case Kind::null_device:
        case Kind::full_device:
            EXPECT_TRUE(there && S_ISCHR(info.st_mode)) << what << ": still a device";
            break;
        case Kind::folder:
            EXPECT_TRUE(there && S_ISDIR(info.st_mode) && fs::is_empty(path)) << what;
            break;
        case Kind::pipe_without_reader:
        case Kind::pipe_with_reader: EXPECT_TRUE(there && S_ISFIFO(info.st_mode)) << what; break;
    }
}

TEST(OutputFiles, EachOutputTakesWhatIsAtItsNameAsItsKindAllows) {
    if (!has_binary()) GTEST_SKIP() << "no program binary in this build";
    // OUT is the output's name; `outputs` the number of outputs at it.
    struct Output {
        std::string arguments;
        int outputs = 1;
    };
    const Output outputs[] = {
        {"--keys k.keys --dump-pic OUT"},  {"--keys k.keys --dump-png OUT"},
        {"--keys k.keys --dump-text OUT"}, {"--keys k.keys --dump-text OUT --dump-pic OUT", 2},
        {"--keys k.keys --tone-log OUT"},  {"--thumbnail in.pic OUT 64"},
        {"--convert in.pic OUT"},          {"--convert in.png OUT"},
    };
    VideoMemory video{};
    fill_box(video, 10, 10, 200, 100, 2);
    const std::string keys = start_keys + "<Right>";
    bool made_every_kind = true;
    for (const Output& output : outputs) {
        const bool to_picture = output.arguments.starts_with("--convert in.png");
        const std::string name = to_picture ? "out.pic" : "out.png";
        std::string arguments = output.arguments;
        for (std::size_t at; (at = arguments.find("OUT")) != std::string::npos;)
            arguments.replace(at, 3, name);
        for (const Planted& planted : planted_kinds) {
            const std::string what = arguments + ", " + planted.name;
            TempFolder folder;
            folder.write("k.keys", Bytes(keys.begin(), keys.end()));
            folder.write("in.pic", picture_file_bytes(video));
            folder.write("in.png", picture_to_png(video, {0, 0}, 0));
            const fs::path path = folder.path() / name;
            const int reader = plant(planted.kind, path);
            if (reader == -2) {
                made_every_kind = false;
                continue;
            }
            const Outcome outcome = run_binary(arguments, folder);
            EXPECT_EQ(outcome.status, planted.status) << what << ": " << outcome.errors;
            const auto lines = std::count(outcome.errors.begin(), outcome.errors.end(), '\n');
            if (planted.status == 0) {
                EXPECT_EQ(outcome.errors, "") << what;
            } else {
                EXPECT_EQ(lines, output.outputs) << what << ": " << outcome.errors;
                EXPECT_NE(outcome.errors.find(planted.words), std::string::npos)
                    << what << ": " << outcome.errors;
            }
            expect_kept(planted.kind, path, planted.status == 0, what);
            if (reader >= 0) {
                EXPECT_FALSE(drain(reader).empty()) << what << ": the reader has it";
                ::close(reader);
            }
            std::vector<std::string> expected = {"in.pic", "in.png", "k.keys", name};
            if (planted.kind == Kind::link_to_file) expected.push_back("real");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names_in(folder.path()), expected) << what << ": nothing left beside it";
        }
    }
    if (!made_every_kind) GTEST_SKIP() << "device nodes and pipes could not be made here";
}

// An output named as one of the program's own streams is written to that
// stream as the shell left it: a file standard output appends to is
// appended to, not replaced.
TEST(OutputFiles, TheProgramsOwnStreamsAreWrittenAsTheyStand) {
    if (!has_binary()) GTEST_SKIP() << "no program binary in this build";
    TempFolder folder;
    folder.write("log.txt", old_bytes);
    for (const char* name : {"/proc/self/fd/1", "/dev/fd/1"}) {
        const std::string command = "cd '" + folder.path().string() +
                                    "' && '" ZADIRIZ_BINARY "' --headless --dump-text " + name +
                                    " </dev/null >>log.txt";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
    const Bytes log = folder.read("log.txt");
    const std::string text(log.begin(), log.end());
    EXPECT_TRUE(text.starts_with("old\n░▓▓")) << text.substr(0, 20);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51) << "two dumps of 25 lines";
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"log.txt"});
}

// Closed by the caller, standard output is no stream at all: a dump or a
// tone log named /dev/stdout fails, rather than going into a descriptor
// the program opened itself under the free number, or into nothing.
TEST(OutputFiles, AClosedStandardOutputIsNoStream) {
    if (!has_binary()) GTEST_SKIP() << "no program binary in this build";
    const std::pair<const char*, const char*> cases[] = {
        {"--dump-text /dev/stdout", "cannot write the text dump /dev/stdout"},
        {"--tone-log /dev/stdout", "cannot open the tone log /dev/stdout"},
    };
    for (const auto& [arguments, said] : cases) {
        TempFolder folder;
        const std::string command = "cd '" + folder.path().string() +
                                    "' && '" ZADIRIZ_BINARY "' --headless " +
                                    std::string(arguments) + " </dev/null >&- 2>errors.txt";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << arguments;
        const Bytes errors = folder.read("errors.txt");
        const std::string text(errors.begin(), errors.end());
        EXPECT_TRUE(text.starts_with(std::string("zadiriz: ") + said + ": ")) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// A reader that has gone away (a pipe closed early) makes a write fail as
// a full disk would: one line and status 1, and the outputs after it are
// still written. It does not end the program, which may hold a drawing.
TEST(OutputFiles, AReaderThatHasGoneIsAFailedWrite) {
    if (!has_binary()) GTEST_SKIP() << "no program binary in this build";
    TempFolder folder;
    folder.write("k.keys", Bytes(start_keys.begin(), start_keys.end()));
    const std::string errors = (folder.path() / "stderr.txt").string();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        // As a shell starts a command: the pipe's signal at its default.
        ::signal(SIGPIPE, SIG_DFL);
        const int error_fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error_fd < 0 || ::chdir(folder.path().c_str()) != 0 || ::dup2(ends[1], 1) < 0 ||
            ::dup2(error_fd, 2) < 0)
            ::_exit(127);
        ::execl(ZADIRIZ_BINARY, ZADIRIZ_BINARY, "--keys", "k.keys", "--dump-png", "/dev/stdout",
                "--dump-text", "screen.txt", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    ASSERT_GT(child, 0);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const Bytes said = read_file_bytes(errors);
    EXPECT_EQ(std::string(said.begin(), said.end()),
              "zadiriz: cannot write the PNG dump /dev/stdout: Broken pipe\n");
    EXPECT_TRUE(fs::exists(folder.path() / "screen.txt"));
}

// A name holding an escape sequence is shown with it escaped, in every
// message that names a file.
TEST(OutputFiles, NamesInMessagesCannotDriveTheTerminal) {
    if (!has_binary()) GTEST_SKIP() << "no program binary in this build";
    TempFolder folder;
    const std::string name = "\x1b]0;owned\x07\x1b[2J";
    const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J";
    const std::string cases[] = {
        "--headless --dump-pic 'gone/" + name + "'",
        "--headless --tone-log 'gone/" + name + "'",
        "--keys '" + name + "'",
        "--convert '" + name + ".pic' out.png",
        "'--" + name + "'",
        "--headless '" + name + ".PIC'",
    };
    for (const std::string& arguments : cases) {
        const Outcome outcome = run_binary(arguments, folder);
        const std::string what = printable_name(arguments);
        EXPECT_NE(outcome.status, 0) << what;
        EXPECT_EQ(outcome.errors.find('\x1b'), std::string::npos) << what;
        EXPECT_NE(outcome.errors.find(shown), std::string::npos) << what << ": " << outcome.errors;
    }
}

}  // namespace
}  // namespace zadiriz::testing
