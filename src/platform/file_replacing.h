// SPDX-License-Identifier: GPL-2.0-or-later
// A file written whole beside the one it replaces and then renamed over it,
// so that the name holds either the old file, untouched, or the whole new one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace zadiriz {

enum class ReplaceStep { create, write, close, rename };

struct ReplaceOptions {
    // The file being replaced, if there is one: the new file takes its
    // permission bits and, where the host lets it, its owner.
    const struct stat* replaced = nullptr;
    // Flushes the data to the disk before the rename. The program's own
    // saves, which hold the only copy of a drawing, want it; a file manager
    // asking for hundreds of thumbnails should not wait on the disk for each.
    bool sync_data = true;
    // Asked as the write, close and rename steps begin; an errno it returns
    // fails that step as if the host had (tests use it).
    std::function<int(ReplaceStep)> fault;
};

struct ReplaceOutcome {
    int error = 0;  // errno, 0 when the new file is in place
    ReplaceStep failed_at = ReplaceStep::create;
};

// In the folder open as `folder_fd`, writes `bytes` to a new file of a name
// no other file has (hidden from listings, never opened again if the
// program is killed meanwhile) and renames it to `leaf`. On failure the new
// file is gone. The folder itself is not synced.
ReplaceOutcome replace_file_in_folder(int folder_fd, const std::string& leaf,
                                      std::span<const std::uint8_t> bytes,
                                      const ReplaceOptions& options = {});

// The same for a path, in the folder it names; the data is not synced.
// Returns an empty text, or why it failed.
std::string replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace zadiriz
