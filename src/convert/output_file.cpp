// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace zadiriz {

namespace {

int write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

std::string write_file_replacing(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes) {
    // A name of its own, never one that is there already (O_EXCL), so that
    // two conversions at once or a planted link cannot get in the way.
    std::random_device seed;
    std::filesystem::path beside;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        beside = path;
        beside += ".new-" + std::to_string(seed() % 1000000);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return std::strerror(errno);
    }
    if (fd < 0) return std::strerror(EEXIST);
    // No fsync: the rename alone makes the named file the old one or the
    // whole new one whatever happens to this process, and a file manager
    // asking for hundreds of thumbnails should not wait on the disk for
    // each. (The program's own saves, which hold the only copy of a
    // drawing, do sync.)
    int error = write_all(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(beside.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(beside.c_str());
        return std::strerror(error);
    }
    return {};
}

}  // namespace zadiriz
