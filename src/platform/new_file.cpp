// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zadiriz {

namespace {

// Kept for a program about to end: on the disk before it is named.
int write_whole(int fd, std::span<const std::uint8_t> bytes) {
    if (const int error = write_all(fd, bytes)) return error;
    return flush_to_disk(fd);
}

}  // namespace

NewFileOutcome create_new_file(int folder_fd, const std::string& leaf,
                               std::span<const std::uint8_t> bytes,
                               const std::function<int(ReplaceStep)>& fault) {
    const auto outcome = [](int error) { return NewFileOutcome{error, error == EEXIST}; };
    const auto injected = [&](ReplaceStep step) { return fault ? fault(step) : 0; };
    struct stat there {};
    if (::fstatat(folder_fd, leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return outcome(EEXIST);
    if (errno != ENOENT) return outcome(errno);
    if (const int error = injected(ReplaceStep::create)) return outcome(error);
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    const int unnamed = ::openat(folder_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        int error = injected(ReplaceStep::write);
        if (error == 0) error = write_whole(unnamed, bytes);
        if (error != 0) {
            ::close(unnamed);
            return NewFileOutcome{error, false};
        }
        error = injected(ReplaceStep::rename);
        if (error == 0) error = link_unnamed(unnamed, folder_fd, leaf);
        ::close(unnamed);
        // Linked, taken or failing for a reason of the disk's: that is the
        // answer. Only a link the host would not make by descriptor tries
        // again the other way.
        if (error == 0 || error == EEXIST ||
            (error != ENOENT && error != EPERM && error != EXDEV && error != ENOTSUP))
            return outcome(error);
    } else if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS) {
        return outcome(errno);
    }
#endif
    // Created under its name, O_EXCL refusing anything that is there, a link
    // to nowhere included; so a failure below removes only this file.
    const int fd = ::openat(folder_fd, leaf.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return outcome(errno);
    int error = injected(ReplaceStep::write);
    if (error == 0) error = write_whole(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) ::unlinkat(folder_fd, leaf.c_str(), 0);
    // The error is the disk's, never the name's: another name would not do.
    return NewFileOutcome{error, false};
}

}  // namespace zadiriz
