// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zadiriz {

// Reads a whole key script into memory, from standard input when the path is "-". A failure
// returns no value and puts the reason in `error`, which is left untouched on success. Every
// return after a successful open goes through `finish`, which closes the descriptor unless it is
// standard input.
std::optional<std::string> read_key_script_file(const std::string& path, std::string& error) {
    const bool standard_input = path == "-";
    const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const auto finish = [&](std::optional<std::string> result) {
        if (!standard_input) ::close(fd);
        return result;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        return finish(std::nullopt);
    }
    // A folder can be opened for reading, so it has to be caught here to get a message of its own.
    if (S_ISDIR(info.st_mode)) {
        error = "it is a folder";
        return finish(std::nullopt);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        // One byte past the limit tells a script that is too long.
        const std::size_t room = max_script_bytes + 1 - text.size();
        // `room` is at least 1, because a text past the limit has already returned. A result of 0
        // therefore means the end of the input.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return finish(std::nullopt);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > max_script_bytes) {
            error = "longer than " + std::to_string(max_script_bytes) + " bytes";
            return finish(std::nullopt);
        }
    }
    return finish(std::move(text));
}

}  // namespace zadiriz
