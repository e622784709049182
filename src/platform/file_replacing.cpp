// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_replacing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace zadiriz {

int write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

namespace {

constexpr std::string_view new_file_tail = ".zadiriz-new";

// ".LEAF.xxxxxxxx.zadiriz-new": a new file while it waits for its rename.
std::string hidden_name(const std::string& leaf, unsigned attempt) {
    // Names are tried with O_EXCL (or a link that will not replace), so
    // that two writers at once or a planted link cannot get in the way;
    // chance only keeps tries few.
    std::uint32_t word = 0;
    if (::getentropy(&word, sizeof word) != 0)
        word = static_cast<std::uint32_t>(::getpid()) * 2654435761U + attempt;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(word));
    // A folder takes names of at most 255 bytes, the leaf's own included:
    // its first bytes are enough to tell which file the new one is for.
    constexpr std::size_t leaf_kept = 200;
    return "." + leaf.substr(0, leaf_kept) + "." + suffix + std::string(new_file_tail);
}

bool is_hidden_name(std::string_view name) {
    if (name.size() < 11 + new_file_tail.size() || name.front() != '.' ||
        !name.ends_with(new_file_tail))
        return false;
    name.remove_suffix(new_file_tail.size());
    const std::string_view suffix = name.substr(name.size() - 8);
    return name[name.size() - 9] == '.' && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A program killed between the making of its new file and the rename
// leaves the hidden name behind. Whoever is still writing one holds its
// lock; any other is a leftover and goes.
void remove_leftovers(int folder_fd) {
    const int scan_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scan_fd < 0) return;
    DIR* folder = ::fdopendir(scan_fd);
    if (!folder) {
        ::close(scan_fd);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(folder))
        if (is_hidden_name(entry->d_name)) found.emplace_back(entry->d_name);
    ::closedir(folder);
    for (const std::string& name : found) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | flags);
        if (fd < 0) fd = ::openat(folder_fd, name.c_str(), O_WRONLY | flags);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        // Still the file that was locked, not one made since at that name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(folder_fd, name.c_str(), 0);
        ::close(fd);
    }
}

int create_beside(int folder_fd, const std::string& leaf, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = hidden_name(leaf, attempt);
        const int fd = ::openat(folder_fd, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// O_TMPFILE is Linux's; the page's file system has no such files.
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
int open_unnamed(int folder_fd) {
    return ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}
#else
int open_unnamed(int) {
    errno = EOPNOTSUPP;
    return -1;
}
#endif

// Gives the unnamed file a hidden name of its own, ready for the rename
// (a link never replaces a name, so the old file stays until then).
int name_unnamed(int fd, int folder_fd, const std::string& leaf, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = hidden_name(leaf, attempt);
        if (const int error = link_unnamed(fd, folder_fd, name); error != EEXIST) return error;
    }
    return EEXIST;
}

// The new file's owner, permission bits and contents, on the disk when asked.
ReplaceOutcome fill(int fd, std::span<const std::uint8_t> bytes, const ReplaceOptions& options,
                    const std::function<int(ReplaceStep)>& fault) {
    ReplaceOutcome outcome;
    outcome.failed_at = ReplaceStep::write;
    int error = 0;
    if (const struct stat* replaced = options.replaced) {
        // The owner first, then the permission bits (which a change of
        // owner may clear).
        if (replaced->st_uid != ::geteuid() || replaced->st_gid != ::getegid()) {
            // Only where the host lets it: a user may not give a file away.
            [[maybe_unused]] const int kept_owner =
                ::fchown(fd, replaced->st_uid, replaced->st_gid);
        }
        if (::fchmod(fd, replaced->st_mode & 0777) != 0) error = errno;
    }
    if (error == 0) error = fault(ReplaceStep::write);
    if (error == 0) error = write_all(fd, bytes);
    if (error == 0 && options.sync_data) {
        outcome.failed_at = ReplaceStep::sync;
        error = flush_to_disk(fd, [&] { return fault(ReplaceStep::sync); });
    }
    outcome.error = error;
    return outcome;
}

// Closes the new file, whose hidden name is `beside`, and renames it to
// `leaf`; on failure the hidden name goes.
ReplaceOutcome put_in_place(int fd, int folder_fd, const std::string& beside,
                            const std::string& leaf, const std::function<int(ReplaceStep)>& fault) {
    ReplaceOutcome outcome;
    outcome.failed_at = ReplaceStep::close;
    // The lock lasts while any copy of the descriptor is open: this one
    // keeps it over the rename, after the close has said whether the data
    // reached the file.
    const int lock_fd = ::dup(fd);
    const int close_fault = fault(ReplaceStep::close);
    int error = ::close(fd) != 0 ? errno : 0;
    if (error == 0) error = close_fault;
    if (error == 0) {
        outcome.failed_at = ReplaceStep::rename;
        error = fault(ReplaceStep::rename);
    }
    if (error == 0 && ::renameat(folder_fd, beside.c_str(), folder_fd, leaf.c_str()) != 0)
        error = errno;
    if (error != 0) ::unlinkat(folder_fd, beside.c_str(), 0);
    if (lock_fd >= 0) ::close(lock_fd);
    outcome.error = error;
    return outcome;
}

}  // namespace

ReplaceOutcome replace_file_in_folder(int folder_fd, const std::string& leaf,
                                      std::span<const std::uint8_t> bytes,
                                      const ReplaceOptions& options) {
    const std::function<int(ReplaceStep)> fault = [&](ReplaceStep step) {
        return options.fault ? options.fault(step) : 0;
    };
    remove_leftovers(folder_fd);
    std::string beside;
    if (fault(ReplaceStep::unnamed) == 0) {
        const int fd = open_unnamed(folder_fd);
        if (fd >= 0) {
            const ReplaceOutcome filled = fill(fd, bytes, options, fault);
            if (filled.error != 0) {
                ::close(fd);
                return filled;
            }
            // Locked before it has a name that another save could find.
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (name_unnamed(fd, folder_fd, leaf, beside) == 0)
                return put_in_place(fd, folder_fd, beside, leaf, fault);
            // No way to name it here (no /proc): write it again, named.
            ::close(fd);
        }
    }
    const int fd = create_beside(folder_fd, leaf, beside);
    if (fd < 0) return {errno, ReplaceStep::create};
    // Between the making and the lock a save that removed leftovers at
    // that very moment could take this file for one; its rename would then
    // fail and be reported, the old file untouched.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const ReplaceOutcome filled = fill(fd, bytes, options, fault);
    if (filled.error != 0) {
        ::close(fd);
        ::unlinkat(folder_fd, beside.c_str(), 0);
        return filled;
    }
    return put_in_place(fd, folder_fd, beside, leaf, fault);
}

int link_unnamed(int fd, int folder_fd, const std::string& leaf) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    if (::linkat(fd, "", folder_fd, leaf.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    // Linking by descriptor alone wants a privilege; through /proc it
    // does not.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, folder_fd, leaf.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
#else
    (void)fd, (void)folder_fd, (void)leaf;
    return EOPNOTSUPP;
#endif
}

int flush_to_disk(int fd, const std::function<int()>& injected) {
    if (const int error = injected ? injected() : 0) return error;
    // A file system that keeps nothing to flush says so.
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
}

bool may_replace(int folder_fd, const std::string& leaf, const struct stat& file) {
    // The program is not set-id, so the real ids that faccessat checks are
    // the ones the save runs with.
    return ::faccessat(folder_fd, leaf.c_str(), W_OK, 0) == 0 && (file.st_mode & S_IWUSR) != 0;
}

namespace {

std::string replace_output(const std::filesystem::path& path, const struct stat* replaced,
                           std::span<const std::uint8_t> bytes) {
    if (!path.has_filename()) return "it names a folder";
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return std::strerror(errno);
    const std::string leaf = path.filename().string();
    std::string why;
    if (replaced && !may_replace(folder_fd, leaf, *replaced)) {
        why = "write protected";
    } else {
        ReplaceOptions options;
        options.replaced = replaced;
        options.sync_data = false;
        const ReplaceOutcome outcome = replace_file_in_folder(folder_fd, leaf, bytes, options);
        if (outcome.error != 0) why = std::strerror(outcome.error);
    }
    ::close(folder_fd);
    return why;
}

// As cp says no: a file made at a dangling link's end could be anywhere.
constexpr const char* dangling_link = "it is a link that leads nowhere";

// Why an output of this kind is not written in place; empty when it is.
std::string refusal(mode_t kind) {
    if (S_ISDIR(kind)) return "it is a folder";
    if (S_ISFIFO(kind)) return "it is a pipe with no reader";
    if (S_ISBLK(kind)) return "it is a disk device";
    if (S_ISSOCK(kind)) return "it is a socket";
    return "";
}

}  // namespace

int open_output_in_place(const std::filesystem::path& path, bool append, std::string& why) {
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0 && errno == ENOENT &&
        ::lstat(path.c_str(), &found) == 0) {
        why = dangling_link;
        return -1;
    }
    // Without O_NONBLOCK a pipe with no reader would hold the open forever;
    // with it, the open fails at once.
    const int flags =
        O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND | O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        why = (error == ENXIO || error == EISDIR) && ::stat(path.c_str(), &info) == 0
                  ? refusal(info.st_mode)
                  : "";
        if (why.empty()) why = std::strerror(error);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
    } else if (S_ISREG(info.st_mode)) {
        // Only a log is written into a file in place; anything else replaces
        // it whole.
        if (!append)
            why = "it is a file, not a stream";
        else if ((info.st_mode & S_IWUSR) == 0)
            why = "write protected";
    } else if (!S_ISFIFO(info.st_mode)) {
        why = refusal(info.st_mode);
    }
    // Once open, writes wait for a slow reader as they would for any pipe.
    const int status = why.empty() ? ::fcntl(fd, F_GETFL) : -1;
    if (why.empty() && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0))
        why = std::strerror(errno);
    if (why.empty()) return fd;
    ::close(fd);
    return -1;
}

namespace {

// The descriptor that a name such as /dev/stdout, /dev/fd/N or
// /proc/self/fd/N stands for: the program's own, open already. -1 for any
// other name.
int own_descriptor(std::filesystem::path path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path own = fs::path("/proc") / std::to_string(::getpid()) / "fd";
    for (int hops = 0; hops < 40; ++hops) {
        const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
        const std::string leaf = path.filename().string();
        if (!error && folder == own && !leaf.empty() && leaf.size() < 10 &&
            std::all_of(leaf.begin(), leaf.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoi(leaf);
        const fs::path to = fs::read_symlink(path, error);
        if (error) return -1;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return -1;
}

}  // namespace

std::string write_output_file(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
    // Written as it stands, where it stands, as a shell's redirection left
    // it: a file opened to be appended to is appended to.
    if (const int fd = own_descriptor(path); fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) != 0) return std::strerror(errno);
        if (S_ISDIR(info.st_mode)) return refusal(info.st_mode);
        const int error = write_all(fd, bytes);
        return error == 0 ? "" : std::strerror(error);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0) return dangling_link;
        return replace_output(path, nullptr, bytes);
    }
    if (S_ISREG(info.st_mode)) {
        // The file itself is replaced, where it is, rather than a link to it.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return std::strerror(errno);
        const std::filesystem::path where(real);
        std::free(real);
        return replace_output(where, &info, bytes);
    }
    if (const std::string why = refusal(info.st_mode); !why.empty() && !S_ISFIFO(info.st_mode))
        return why;
    std::string why;
    const int fd = open_output_in_place(path, false, why);
    if (fd < 0) return why;
    const int error = write_all(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (error != 0) return std::strerror(error);
    return closed == 0 ? "" : std::strerror(closed);
}

}  // namespace zadiriz
