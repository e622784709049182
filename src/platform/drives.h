// DOS drives on host folders. A program name such as "A:HOUSE.PIC" names a
// file in drive A's folder; without a prefix, the current drive (C unless
// remounted). Names are matched without regard to case and can never reach
// outside their drive's folder.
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
#pragma once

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
// `free_space` is the query of a drive's free space.
enum class FileOperation { open_read, read, open_write, write, close, rename, list, free_space };

struct FileRead {
    // What was read before any failure.
    std::vector<std::uint8_t> bytes;
    int failure = 0;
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

    FileRead read_file(std::string_view name) const;
    // The current drive first; the data folder only when the current drive
    // has no such file (any other failure there is the answer).
    FileRead read_data_file(std::string_view name) const;
    // Writes beside the old file and replaces it only when the new one is
    // whole, so a failure leaves the old file exactly as it was. `failed_at`
    // learns the step that failed: `list` or `open_write` while the file was
    // being opened (a name or drive refused included), later ones once
    // writing had begun.
    int write_file(std::string_view name, std::span<const std::uint8_t> bytes,
                   FileOperation* failed_at = nullptr) const;
    // Names in the drive's folder (letter 0 = current) that the program can
    // open (8.3 names), in upper case, whose extension matches `extension`
    // ("PIC"); sorted. No match is failure 53.
    FileList list_files(char letter, std::string_view extension) const;
    // 1..26 = A..Z, 0 = current drive.
    FreeSpace free_space(int drive) const;
    bool check_drive(int drive_zero_is_a) const;

    // Test seam: called before each host operation on a path; a non-zero
    // errno makes that operation fail with it.
    std::function<int(FileOperation, const std::filesystem::path&)> fault;

  private:
    struct Resolved {
        std::filesystem::path path;
        int failure = 0;
        // The failure came from scanning the folder.
        bool scanned = false;
    };
    Resolved resolve(std::string_view name, bool reading) const;
    FileRead read_path(const std::filesystem::path& path) const;
    int injected(FileOperation op, const std::filesystem::path& path) const;

    std::map<char, std::filesystem::path> folders_;
    char current_ = 'C';
    std::filesystem::path data_folder_;
};

// Maps a host errno onto a failure code; `reading` picks 53 for a missing file.
int failure_from_errno(int error, bool reading);

}  // namespace zadiriz
