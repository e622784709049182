// SPDX-License-Identifier: GPL-2.0-or-later
// DOS drives on host folders. A program name such as "A:HOUSE.PIC" names a
// file in drive A's folder; without a prefix, the current drive (C unless
// remounted). Names are matched without regard to case and can never reach
// outside their drive's folder. A file whose host name is not a short name
// is known by its alias (platform/short_names.h): reading, saving over and
// listing the alias reach the long-named file; a name that is neither a
// file's name nor an alias is created as it is given.
//
// Host errors are mapped onto the classic disk failure codes so that every
// fault a user can mend lands on a code the failure handler reports and lets
// them retry:
//   file or drive folder missing on read ........ 53 file not found
//   empty name, one with a path separator, "." or "..",
//   a name the host refuses, a vanished folder .. 76 path not found
//   drive letter not mounted, no such device ..... 68 device unavailable
//   no permission to read ........................ 53 file not found
//   no permission to write, read-only file system  70 disk write protected
//   no space, quota exceeded ..................... 61 disk full
//   too many open files, directory full .......... 67 too many files
//   no medium in the drive ....................... 71 disk not ready
//   anything else (I/O error and the like) ....... 57 device I/O error
//
// Only regular files are read or replaced. A pipe, a device or a folder is
// "file not found" to a reader and "path not found" to a save, and is never
// opened in a way that could wait. A read takes at most the bytes its
// caller can use. Links are read wherever they lead, but a save follows a
// link only to a file in the same drive folder (any other link there is
// "path not found"), and replaces that file, not the link. A file the user
// may not write, or whose owner has made it read-only (even to root), is
// "disk write protected"; a replaced file keeps its permission bits and,
// where the host lets it, its owner. Where several names differ only in case, the first in
// byte order (the upper-case spelling, when there is one) is the file that
// is read and replaced, and the listing shows the name once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure_codes.h"

namespace zadiriz {

// Which host file operation a fault is injected into. `list` is every scan
// of a drive's folder (the listing, and the look-up of a name in any case);
// `free_space` is the query of a drive's free space. A save opens its new
// file (`open_write`, after `open_unnamed`, the try for a file without a
// name, whose failure only takes the other way), writes it, flushes it to
// the disk (`sync_file`), closes and renames it, and makes the rename last
// (`sync_folder`).
enum class FileOperation {
    open_read,
    read,
    open_write,
    open_unnamed,
    write,
    sync_file,
    close,
    rename,
    list,
    free_space,
    sync_folder
};

struct FileRead {
    // What was read before any failure, at most the bytes asked for.
    std::vector<std::uint8_t> bytes;
    int failure = 0;
    // The file holds more than the bytes asked for.
    bool more_follows = false;
};

struct FileCreated {
    int failure = 0;
    // The name is had by something already (failure 76, path not found):
    // another name may still be free.
    bool taken = false;
};

struct FileList {
    std::vector<std::string> names;
    int failure = 0;
};

struct FreeSpace {
    long sectors_per_cluster = 0;
    long free_clusters = 0;
    int failure = 0;
};

class Drives {
  public:
    // Drive C is the working directory.
    Drives();

    // Mounts (or remounts) a letter A..Z on a folder. Returns false when the
    // letter is not a letter or the folder does not exist.
    bool mount(char letter, const std::filesystem::path& folder);
    std::optional<std::filesystem::path> folder_of(char letter) const;
    char current_drive() const { return current_; }

    // Where font and help files are found when the current drive lacks them.
    void set_data_folder(std::filesystem::path folder) { data_folder_ = std::move(folder); }

    // Reads no more than `max_bytes`, so that a huge file costs no more
    // than a small one.
    FileRead read_file(std::string_view name, std::size_t max_bytes) const;
    // The current drive first; the data folder only when the current drive
    // has no such file (any other failure there is the answer).
    FileRead read_data_file(std::string_view name, std::size_t max_bytes) const;
    // Writes a new file of a name of its own, which the listing never shows,
    // beside the old file and replaces it only when the new one is whole and
    // synced, then syncs the folder so that the replacement survives a power
    // cut. A failure before the rename leaves the old file exactly as it was
    // and removes the new one (a failing sync of the folder comes after it:
    // the new file is in place, but may not last); two programs saving the
    // same name at once each replace it whole. `failed_at` learns the step
    // that failed: `list` or `open_write` while the file was being opened (a
    // name, drive or file refused included), later ones once writing had
    // begun.
    int write_file(std::string_view name, std::span<const std::uint8_t> bytes,
                   FileOperation* failed_at = nullptr) const;
    // Writes a new file only where nothing in the folder has the name in any
    // case: a file, a folder, a pipe, a link (even to nowhere) is left as it
    // is, never opened or followed, and the name is `taken`. The file gets
    // its name only once whole and synced; a failure leaves no file.
    FileCreated create_file(std::string_view name, std::span<const std::uint8_t> bytes) const;
    // Names of the regular files in the drive's folder (letter 0 = current)
    // that the program can open (8.3 names and aliases), in upper case,
    // whose extension matches `extension` ("PIC"); sorted. No match is
    // failure 53.
    FileList list_files(char letter, std::string_view extension) const;
    // 1..26 = A..Z, 0 = current drive.
    FreeSpace free_space(int drive) const;
    bool check_drive(int drive_zero_is_a) const;

    // Called before each scan of a drive's folder (a listing, and the
    // look-up of a name to read or save): where the folder stands for files
    // kept elsewhere and shared (the web page's storage, which other tabs of
    // the page change), it brings the folder up to date first.
    std::function<void(const std::filesystem::path& folder)> before_scan;

    // Test seam: called before each host operation on a path; a non-zero
    // errno makes that operation fail with it.
    std::function<int(FileOperation, const std::filesystem::path&)> fault;

  private:
    struct Resolved {
        // The file in its drive's folder.
        std::filesystem::path path;
        int failure = 0;
        // The failure came from scanning the folder.
        bool scanned = false;
    };
    Resolved resolve(std::string_view name, bool reading) const;
    FileRead read_path(const std::filesystem::path& path, std::size_t max_bytes) const;
    void read_into(int fd, const std::filesystem::path& path, std::size_t max_bytes,
                   FileRead& result) const;
    int write_in_folder(int folder_fd, const std::filesystem::path& folder,
                        const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        FileOperation& step) const;
    int injected(FileOperation op, const std::filesystem::path& path) const;

    std::map<char, std::filesystem::path> folders_;
    char current_ = 'C';
    std::filesystem::path data_folder_;
};

// The name the program knows the file `host_name` of `folder` by: itself in
// upper case when it is a short name, else its alias. Nothing when it has
// no alias or the folder cannot be read.
std::optional<std::string> name_in_folder(const std::filesystem::path& folder,
                                          const std::string& host_name);

// Maps a host errno onto a failure code; `reading` picks 53 for a missing file.
int failure_from_errno(int error, bool reading);

}  // namespace zadiriz
