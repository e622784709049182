// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/file_replacing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zadiriz {

namespace {

// Puts new contents in place through a temporary file in the target's folder. replace_file opens
// the folder and hands its descriptor to replace_file_in_folder, which gets the temporary file
// from create_beside, sets its owner and mode, fills it with write_all, then syncs, closes and
// renames it in that order. The first errno is kept in `error`, and later steps run only while it
// is 0. The close is the exception: it runs after a failure too, so the descriptor is not leaked.
int write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // An interrupted call wrote nothing, so the same bytes are tried again. A short write
            // only moves `done` forward and the loop sends the rest.
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Returns an open descriptor with the chosen name in `name`, or -1 with errno set. Only a name
// already taken leads to another of the 100 tries. Leaf "A.PIC" and word 0x1f give
// ".A.PIC.0000001f.zadiriz-new".
int create_beside(int folder_fd, const std::string& leaf, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        // O_EXCL keeps the name unique, so that two writers at once or a
        // planted link cannot get in the way; chance only keeps tries few.
        std::uint32_t word = 0;
        // Adding `attempt` gives the fallback a different word on each try, so a collision does
        // not repeat itself.
        if (::getentropy(&word, sizeof word) != 0)
            word = static_cast<std::uint32_t>(::getpid()) * 2654435761U + attempt;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(word));
        name = "." + leaf + "." + suffix + ".zadiriz-new";
        const int fd = ::openat(folder_fd, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

ReplaceOutcome replace_file_in_folder(int folder_fd, const std::string& leaf,
                                      std::span<const std::uint8_t> bytes,
                                      const ReplaceOptions& options) {
    const auto fault = [&](ReplaceStep step) { return options.fault ? options.fault(step) : 0; };
    ReplaceOutcome outcome;
    std::string beside;
    const int fd = create_beside(folder_fd, leaf, beside);
    if (fd < 0) {
        outcome.error = errno;
        return outcome;
    }
    // Set before the owner and mode are touched, so a failing fchmod is reported as the write
    // step.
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
        // The mask drops the set-user-ID, set-group-ID and sticky bits. Without a replaced file
        // the mode stays 0666 less the umask.
        if (::fchmod(fd, replaced->st_mode & 0777) != 0) error = errno;
    }
    if (error == 0) error = fault(ReplaceStep::write);
    if (error == 0) error = write_all(fd, bytes);
    // EINVAL and EROFS mean that the descriptor does not support syncing, which does not fail the
    // save.
    if (error == 0 && options.sync_data && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error == 0) outcome.failed_at = ReplaceStep::close;
    // Asked even after an earlier failure, but its answer counts only if nothing failed before it,
    // the real close included.
    const int close_fault = fault(ReplaceStep::close);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = close_fault;
    if (error == 0) {
        outcome.failed_at = ReplaceStep::rename;
        error = fault(ReplaceStep::rename);
    }
    // Both names are relative to one folder descriptor, so the rename stays within that folder
    // even if its path changes meanwhile.
    if (error == 0 && ::renameat(folder_fd, beside.c_str(), folder_fd, leaf.c_str()) != 0)
        error = errno;
    // The result is ignored, so the error reported is still the one that stopped the save.
    if (error != 0) ::unlinkat(folder_fd, beside.c_str(), 0);
    outcome.error = error;
    return outcome;
}

std::string replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A path such as "pics/" ends in no file name and is refused before anything is opened.
    if (!path.has_filename()) return std::strerror(EISDIR);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return std::strerror(errno);
    ReplaceOptions options;
    options.sync_data = false;
    const ReplaceOutcome outcome =
        replace_file_in_folder(folder_fd, path.filename().string(), bytes, options);
    ::close(folder_fd);
    return outcome.error == 0 ? std::string() : std::strerror(outcome.error);
}

}  // namespace zadiriz
