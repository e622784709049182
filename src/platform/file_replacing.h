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

// `unnamed` is the opening of a new file that has no name until it is
// whole (where the file system has such files); a failure there takes the
// way of a file with a hidden name of its own instead.
enum class ReplaceStep { create, unnamed, write, sync, close, rename };

struct ReplaceOptions {
    // The file being replaced, if there is one: the new file takes its
    // permission bits and, where the host lets it, its owner.
    const struct stat* replaced = nullptr;
    // Flushes the data to the disk before the rename. The program's own
    // saves, which hold the only copy of a drawing, want it; a file manager
    // asking for hundreds of thumbnails should not wait on the disk for each.
    bool sync_data = true;
    // Asked as the unnamed, write, sync, close and rename steps begin; an
    // errno it returns fails that step as if the host had (tests use it).
    std::function<int(ReplaceStep)> fault;
};

struct ReplaceOutcome {
    int error = 0;  // errno, 0 when the new file is in place
    ReplaceStep failed_at = ReplaceStep::create;
};

// In the folder open as `folder_fd`, writes `bytes` to a new file and
// renames it to `leaf`. The new file has no name while it is written where
// the file system allows it, and otherwise a hidden one no other file has
// (".LEAF.xxxxxxxx.zadiriz-new"), locked while it is in use. A program
// killed meanwhile leaves at most such a name, and every save removes the
// ones in its folder that nobody holds. On failure the new file is gone.
// The folder itself is not synced.
ReplaceOutcome replace_file_in_folder(int folder_fd, const std::string& leaf,
                                      std::span<const std::uint8_t> bytes,
                                      const ReplaceOptions& options = {});

// Writes all of `bytes` to `fd`, however little the host takes at a time:
// 0, or the errno (EIO for a write that takes nothing).
int write_all(int fd, std::span<const std::uint8_t> bytes);

// Gives the unnamed file `fd` (made with O_TMPFILE) the name `leaf` in the
// folder open as `folder_fd`: 0, or the errno, EEXIST when anything has
// that name (a link never replaces one).
int link_unnamed(int fd, int folder_fd, const std::string& leaf);

// Flushes the open file or folder `fd` to the disk: 0, or the errno. A
// fault that `injected` returns (tests) takes the flush's place, so that a
// flush left out leaves the fault out too and the tests see it. A file
// system that keeps nothing to flush is no failure.
int flush_to_disk(int fd, const std::function<int()>& injected = {});

// Whether a file found at a name the program writes may be replaced: the
// host lets this process write it, and its owner has not taken away their
// own right to (which the host does not check for root, and `cp` does not
// either, but a file someone made read-only is not silently overwritten).
bool may_replace(int folder_fd, const std::string& leaf, const struct stat& file);

// An output named on the command line (a dump, a conversion, a thumbnail).
// A name for one of the program's open descriptors (/dev/stdout, /dev/fd/N)
// is written to that descriptor as it stands (a file that standard output
// appends to is appended to). A regular file, or a new name, is replaced
// whole as above in the folder
// where the file really is (the data is not synced; a link to it stays a
// link), keeping its permission bits. Anything else that exists is written
// in place when it is a stream one can write to (a terminal, a device such
// as /dev/stdout, a pipe someone reads) and refused otherwise: a folder, a
// pipe with no reader (found without waiting for one), a disk device, a
// socket, a link that leads nowhere. Returns an empty text, or why it
// failed in a few words.
std::string write_output_file(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes);

// Opens an output that is written in place: with `append`, a log (a
// regular file, made when missing, that its owner may write); a device or
// a pipe that has a reader, without ever waiting for one; not a folder, a
// disk device or a dangling link. -1 with `why` filled when it is refused.
int open_output_in_place(const std::filesystem::path& path, bool append, std::string& why);

}  // namespace zadiriz
