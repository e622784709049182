// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/file_replacing.h"
#include "platform/new_file.h"
#include "platform/short_names.h"

namespace zadiriz {

namespace fs = std::filesystem;

// The same errno can mean different things to a reader and a writer, so `reading` decides ENOENT,
// EACCES and EPERM. A save makes the file it needs, so ENOENT there speaks of the path, not the
// file. An errno without a case of its own, such as EIO, becomes device_io_error.
int failure_from_errno(int error, bool reading) {
    using namespace failure_codes;
    switch (error) {
        case ENOENT: return reading ? file_not_found : path_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
        case ELOOP:
        case EISDIR: return path_not_found;
        // A file that may not be read cannot be opened, as if it were not
        // there; one that may not be written is a protected disk.
        case EACCES:
        case EPERM: return reading ? file_not_found : write_protected;
        case EROFS: return write_protected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return disk_full;
        case EMFILE:
        case ENFILE: return too_many_files;
        case ENODEV:
        case ENXIO: return device_unavailable;
        // A removable drive with nothing in it.
        case ENOMEDIUM: return disk_not_ready;
        default: return device_io_error;
    }
}

namespace {

// Changes ASCII letters only and ignores the locale: 'c' (99) becomes 'C' (67), while the bytes of
// a UTF-8 accented letter pass unchanged and so must match exactly.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

// The names of a folder, each with whether it is a regular file (links
// followed); `error` is the errno of a scan that failed.
struct FolderEntry {
    std::string name;
    bool regular = false;
};

struct FolderScan {
    std::vector<FolderEntry> entries;
    int error = 0;
};

// A scan that fails midway keeps the entries read before the failure, so callers must look at
// `error` before using them. An entry whose kind cannot be found out, such as a link to nowhere,
// is kept as not regular and does not stop the scan, because its error goes into a separate
// variable.
FolderScan scan(const fs::path& folder) {
    FolderScan result;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        result.entries.push_back({it->path().filename().string(), it->is_regular_file(kind_error)});
    }
    if (error) result.error = error.value();
    return result;
}

// Passes on all names, folders and pipes included. Look-up and listing both come through here, so
// they derive aliases from the same set of names; filtering in one of them first could make their
// aliases differ.
std::map<std::string, std::string> aliases_of(const FolderScan& folder) {
    std::vector<std::string> names;
    names.reserve(folder.entries.size());
    for (const FolderEntry& entry : folder.entries) names.push_back(entry.name);
    return short_aliases(names);
}

}  // namespace

Drives::Drives() {
    std::error_code error;
    // If the working directory cannot be determined, this does not throw: C is entered with an
    // empty path, and scans of it then fail.
    folders_['C'] = fs::current_path(error);
}

// Both checks come before the map is touched, so a refused mount leaves an earlier folder for that
// letter in place. The path is stored as absolute so that a later change of working directory does
// not move the drive.
bool Drives::mount(char letter, const fs::path& folder) {
    letter = upper(letter);
    if (letter < 'A' || letter > 'Z') return false;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    folders_[letter] = fs::absolute(folder, error);
    return true;
}

// The map's keys are capitals and no case is folded here, so a caller must pass a capital: 'c'
// finds nothing even when C is mounted.
std::optional<fs::path> Drives::folder_of(char letter) const {
    const auto found = folders_.find(letter);
    if (found == folders_.end()) return std::nullopt;
    return found->second;
}

// Zero means that the real operation goes ahead, which is also the answer when no hook is set.
int Drives::injected(FileOperation op, const fs::path& path) const {
    return fault ? fault(op, path) : 0;
}

// Tries the name in any case, then as an alias, and at last gives the upper-case name as a file
// that need not exist. With house.pic in drive B's folder, "b:HOUSE.PIC" ends as that folder
// joined with house.pic. Success therefore does not promise that the file is there; the caller
// learns that on opening it.
Drives::Resolved Drives::resolve(std::string_view name, bool reading) const {
    using namespace failure_codes;
    char letter = current_;
    if (name.size() >= 2 && name[1] == ':') {
        letter = upper(name[0]);
        name.remove_prefix(2);
    }
    const auto folder = folder_of(letter);
    if (!folder) return {{}, device_unavailable};
    // The explicit length 3 brings the NUL byte into the set; without it the view would end before
    // that byte. The name is joined to the folder below, so these refusals are what keep it
    // inside. "A:" alone arrives here empty and is refused too.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return {{}, path_not_found};
    // An existing file of the same name in another case is the same file.
    // A folder that cannot be scanned is a failure: writing the upper-case
    // name beside an unseen lower-case one would make a second file.
    // Of several such names the first in byte order is taken, so the choice
    // does not hang on the order of the host's directory.
    const std::string wanted = upper(name);
    if (before_scan) before_scan(*folder);
    if (const int error = injected(FileOperation::list, *folder))
        return {{}, failure_from_errno(error, reading), true};
    const FolderScan entries = scan(*folder);
    if (entries.error != 0) return {{}, failure_from_errno(entries.error, reading), true};
    const std::string* found = nullptr;
    // Entries that are not regular files match as well; the code that opens or replaces the path
    // decides about them. Among equals, HOUSE.PIC beats House.pic, since 'O' (79) sorts before 'o'
    // (111).
    for (const FolderEntry& entry : entries.entries)
        if (upper(entry.name) == wanted && (!found || entry.name < *found)) found = &entry.name;
    if (found) return {*folder / *found, 0};
    // Never both: an alias is a short name, and a name in the folder equal
    // to it in any case would be a real short name, which no alias takes.
    for (const auto& [long_name, alias] : aliases_of(entries))
        if (alias == wanted) return {*folder / long_name, 0};
    // Nothing matched: a read now fails on opening, while a save creates the file under this
    // upper-case spelling.
    return {*folder / wanted, 0};
}

FileRead Drives::read_file(std::string_view name, std::size_t max_bytes) const {
    const Resolved resolved = resolve(name, true);
    if (resolved.failure != 0) {
        FileRead result;
        result.failure = resolved.failure;
        return result;
    }
    return read_path(resolved.path, max_bytes);
}

FileRead Drives::read_path(const fs::path& path, std::size_t max_bytes) const {
    FileRead result;
    if (const int error = injected(FileOperation::open_read, path)) {
        result.failure = failure_from_errno(error, true);
        return result;
    }
    // Without O_NONBLOCK a pipe with no writer would hold the open forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.failure = failure_from_errno(errno, true);
        return result;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes sure that the file checked is the one read,
    // even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.failure = failure_from_errno(errno, true);
    } else if (!S_ISREG(info.st_mode)) {
        result.failure = failure_codes::file_not_found;
    } else {
        read_into(fd, path, max_bytes, result);
    }
    ::close(fd);
    return result;
}

// Reads in pieces of at most 8192 bytes. With max_bytes 10000 and a file of 20000, full reads
// bring 8192 and then 1808 bytes, and one further byte shows that more follows. A failure keeps
// the bytes already gathered, and a read interrupted by a signal is tried again.
void Drives::read_into(int fd, const fs::path& path, std::size_t max_bytes,
                       FileRead& result) const {
    std::uint8_t buffer[8192];
    while (result.bytes.size() < max_bytes) {
        if (const int error = injected(FileOperation::read, path)) {
            result.failure = failure_from_errno(error, true);
            return;
        }
        const std::size_t wanted = std::min(sizeof buffer, max_bytes - result.bytes.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.failure = failure_from_errno(errno, true);
            return;
        }
        if (n == 0) return;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    // Whether the file goes on; a fault here spoils none of the bytes asked.
    if (injected(FileOperation::read, path) != 0) return;
    ssize_t n;
    // Reached only once max_bytes bytes are held, or at once when max_bytes is 0. The extra byte
    // is not added to the result. A file of exactly max_bytes gives n = 0 here, so more_follows
    // stays false.
    do n = ::read(fd, buffer, 1);
    while (n < 0 && errno == EINTR);
    result.more_follows = n > 0;
}

// Names with a separator cannot reach the data folder, as resolve answers them with
// path_not_found. Since file_not_found also covers a local file that is not regular or may not be
// read, those cases try the data folder too.
FileRead Drives::read_data_file(std::string_view name, std::size_t max_bytes) const {
    FileRead local = read_file(name, max_bytes);
    if (local.failure != failure_codes::file_not_found || data_folder_.empty()) return local;
    std::error_code error;
    // There is no scan here, so on a host that tells case apart, the data folder's files must have
    // upper-case names to be found.
    const fs::path installed = data_folder_ / upper(name);
    if (!fs::exists(installed, error)) return local;
    return read_path(installed, max_bytes);
}

namespace {

// Where a save of `leaf` lands in the folder open as `folder_fd`.
struct SaveTarget {
    // A bare name, to be used relative to the folder's descriptor and not as a path of its own.
    std::string leaf;
    // An existing file, with its permissions and owner in `info`.
    bool exists = false;
    struct stat info {};
    int failure = 0;
};

SaveTarget refused(int failure) {
    SaveTarget target;
    target.failure = failure;
    return target;
}

// The name itself, or, for a link, the file it leads to when that is a
// name in the same folder. Anything else, or a chain of links too long to
// follow, is "path not found".
SaveTarget save_target(int folder_fd, const fs::path& folder, std::string leaf) {
    using failure_codes::path_not_found;
    std::error_code error;
    // Resolves links in the folder's own path, so that the comparison with a link's parent below
    // sets one resolved path against another.
    const fs::path home = fs::canonical(folder, error);
    if (error) return refused(failure_from_errno(error.value(), false));
    // The limit ends circles: two links that point at each other use up the 40 rounds and give
    // path_not_found.
    for (int hops = 0; hops < 40; ++hops) {
        SaveTarget target;
        target.leaf = leaf;
        // Looks at the link itself. If links were followed here, one would pass for a regular file
        // and the save would replace the link instead of its target.
        if (::fstatat(folder_fd, leaf.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            // A free name is a valid target. This also holds after a hop, so saving through a link
            // to a file not yet there creates that file.
            if (errno == ENOENT) return target;
            return refused(failure_from_errno(errno, false));
        }
        if (S_ISREG(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) return refused(path_not_found);
        char link[4096];
        const ssize_t length = ::readlinkat(folder_fd, leaf.c_str(), link, sizeof link);
        if (length < 0) return refused(failure_from_errno(errno, false));
        // readlinkat cuts a long target without an error and adds no terminator, so a completely
        // filled buffer may hold only part of the name.
        if (static_cast<std::size_t>(length) >= sizeof link) return refused(path_not_found);
        fs::path to(std::string(link, static_cast<std::size_t>(length)));
        // A relative link counts from the folder that holds it, and that is `home` on each hop
        // because a link leading elsewhere is refused.
        if (to.is_relative()) to = home / to;
        const fs::path name = to.filename();
        if (name.empty() || name == "." || name == "..") return refused(path_not_found);
        const fs::path parent = fs::canonical(to.parent_path(), error);
        // With home /d/a, a link to ../a/X.PIC passes, because its parent resolves to /d/a; one to
        // ../b/X.PIC does not.
        if (error || parent != home) return refused(path_not_found);
        leaf = name.string();
    }
    return refused(path_not_found);
}

}  // namespace

// `step` follows the progress of the save: it starts at open_write, write_in_folder moves it on
// through the reference, and it reaches failed_at only on failure. The folder's descriptor stays
// open during the whole save, so the steps that use it act on one folder even if its path is
// renamed meanwhile.
int Drives::write_file(std::string_view name, std::span<const std::uint8_t> bytes,
                       FileOperation* failed_at) const {
    FileOperation step = FileOperation::open_write;
    const auto failed = [&](int error) {
        if (failed_at) *failed_at = step;
        return failure_from_errno(error, false);
    };
    const Resolved resolved = resolve(name, false);
    if (resolved.failure != 0) {
        if (failed_at) *failed_at = resolved.scanned ? FileOperation::list : step;
        return resolved.failure;
    }
    const fs::path& target = resolved.path;
    const fs::path folder = target.parent_path();
    if (const int error = injected(FileOperation::open_write, target)) return failed(error);
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return failed(errno);
    const int failure = write_in_folder(folder_fd, folder, target, bytes, step);
    ::close(folder_fd);
    if (failure != 0 && failed_at) *failed_at = step;
    return failure;
}

// The order matters: the link is followed first, so that the permission check and the replacement
// both concern the final file. A refusal by either of the first two checks leaves `step` at the
// open_write set by the caller.
int Drives::write_in_folder(int folder_fd, const fs::path& folder, const fs::path& target,
                            std::span<const std::uint8_t> bytes, FileOperation& step) const {
    const SaveTarget save = save_target(folder_fd, folder, target.filename().string());
    if (save.failure != 0) return save.failure;
    if (save.exists && !may_replace(folder_fd, save.leaf, save.info))
        return failure_codes::write_protected;
    // Serves two ways: it tells the fault hook which operation is about to run, and it names the
    // step that failed for write_file's caller.
    const auto operation = [](ReplaceStep replace_step) {
        switch (replace_step) {
            case ReplaceStep::create: return FileOperation::open_write;
            case ReplaceStep::unnamed: return FileOperation::open_unnamed;
            case ReplaceStep::write: return FileOperation::write;
            case ReplaceStep::sync: return FileOperation::sync_file;
            case ReplaceStep::close: return FileOperation::close;
            case ReplaceStep::rename: break;
        }
        return FileOperation::rename;
    };
    ReplaceOptions options;
    // Points into `save`, which outlives the call; null means that there is no old file whose
    // permissions and owner could be carried over.
    options.replaced = save.exists ? &save.info : nullptr;
    options.fault = [&](ReplaceStep replace_step) {
        return injected(operation(replace_step), target);
    };
    const ReplaceOutcome replaced = replace_file_in_folder(folder_fd, save.leaf, bytes, options);
    step = operation(replaced.failed_at);
    if (replaced.error != 0) return failure_from_errno(replaced.error, false);
    // The new file is in place; the folder's own record of the rename is
    // what a power cut could still lose.
    step = FileOperation::sync_folder;
    const int error =
        flush_to_disk(folder_fd, [&] { return injected(FileOperation::sync_folder, folder); });
    return error == 0 ? 0 : failure_from_errno(error, false);
}

// Because resolve returns the spelling found in the folder, asking for NOTES.TXT beside an
// existing notes.txt runs into that very name and comes back as taken, with no second file made.
// Links are not followed as write_file does, since save_target is not used.
FileCreated Drives::create_file(std::string_view name, std::span<const std::uint8_t> bytes) const {
    const Resolved resolved = resolve(name, false);
    if (resolved.failure != 0) return {resolved.failure, false};
    const fs::path& target = resolved.path;
    const fs::path folder = target.parent_path();
    if (const int error = injected(FileOperation::open_write, target))
        return {failure_from_errno(error, false), false};
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return {failure_from_errno(errno, false), false};
    const NewFileOutcome created =
        create_new_file(folder_fd, target.filename().string(), bytes, [&](ReplaceStep step) {
            // Of the steps reported while the file is made, only the write consults the fault
            // hook.
            return step == ReplaceStep::write ? injected(FileOperation::write, target) : 0;
        });
    int error = created.error;
    // The folder is flushed only after a successful creation, so an earlier error is not
    // overwritten.
    if (error == 0) error = flush_to_disk(folder_fd);
    ::close(folder_fd);
    // Tested before the error, so a taken name gives path_not_found whatever errno came with it.
    if (created.taken) return {failure_codes::path_not_found, true};
    return {error == 0 ? 0 : failure_from_errno(error, false), false};
}

// Builds the names from the same scan and alias rules as resolve, so a listed name can be handed
// back to read_file. An empty `extension` lets all names through.
FileList Drives::list_files(char letter, std::string_view extension) const {
    FileList result;
    if (letter == 0) letter = current_;
    const auto folder = folder_of(upper(letter));
    if (!folder) {
        result.failure = failure_codes::device_unavailable;
        return result;
    }
    if (before_scan) before_scan(*folder);
    if (const int error = injected(FileOperation::list, *folder)) {
        result.failure = failure_from_errno(error, true);
        return result;
    }
    const FolderScan entries = scan(*folder);
    if (entries.error != 0) {
        result.failure = failure_from_errno(entries.error, true);
        return result;
    }
    const auto aliases = aliases_of(entries);
    const std::string wanted = upper(extension);
    for (const FolderEntry& entry : entries.entries) {
        if (!entry.regular) continue;
        std::string name;
        // A long name is shown by its alias; one that has none is left out.
        if (is_short_name(entry.name)) {
            name = upper(entry.name);
        } else if (const auto alias = aliases.find(entry.name); alias != aliases.end()) {
            name = alias->second;
        } else {
            continue;
        }
        const auto dot = name.find('.');
        // Text after the first dot: "PIC" for HOUSE.PIC. A name without a dot has an empty
        // extension and is listed only when no extension was asked for.
        const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
        if (wanted.empty() || ext == wanted) result.names.push_back(std::move(name));
    }
    // house.pic and HOUSE.PIC are one file to the program.
    std::sort(result.names.begin(), result.names.end());
    // unique removes only neighbours that are equal, so the sort has to come first.
    result.names.erase(std::unique(result.names.begin(), result.names.end()), result.names.end());
    if (result.names.empty()) result.failure = failure_codes::file_not_found;
    return result;
}

FreeSpace Drives::free_space(int drive) const {
    FreeSpace result;
    // Drive 1 gives 'A' and 3 gives 'C'. A number just past the range, such as 27, gives '[',
    // which mount never enters, so it ends as device_unavailable.
    const char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
    const auto folder = folder_of(letter);
    if (!folder) {
        result.failure = failure_codes::device_unavailable;
        return result;
    }
    if (const int error = injected(FileOperation::free_space, *folder)) {
        result.failure = failure_from_errno(error, true);
        return result;
    }
    struct statvfs info {};
    if (::statvfs(folder->c_str(), &info) != 0) {
        result.failure = failure_from_errno(errno, true);
        return result;
    }
    // Reported as 512-byte sectors, one cluster being the host's block.
    const unsigned long long block = info.f_frsize ? info.f_frsize : info.f_bsize;
    // A block of 4096 bytes makes 8 sectors. A block smaller than 512 would come to 0, so it
    // counts as one sector.
    const unsigned long long sectors = std::max<unsigned long long>(1, block / 512);
    result.sectors_per_cluster = static_cast<long>(sectors);
    // The cap, 2147483647, is the largest value of a 32-bit long, so the conversion holds where
    // long has that size. f_bavail is the space open to ordinary users, without blocks reserved
    // for root.
    result.free_clusters =
        static_cast<long>(std::min<unsigned long long>(info.f_bavail, 0x7FFFFFFFULL));
    return result;
}

// The scan comes first, so an unreadable folder gives nothing even for a short name. A short name
// is not looked for among the entries and is returned in capitals even if no such file exists; a
// long one must be present to have an alias.
std::optional<std::string> name_in_folder(const fs::path& folder, const std::string& host_name) {
    const FolderScan entries = scan(folder);
    if (entries.error != 0) return std::nullopt;
    if (is_short_name(host_name)) return upper(host_name);
    const auto aliases = aliases_of(entries);
    const auto alias = aliases.find(host_name);
    if (alias == aliases.end()) return std::nullopt;
    return alias->second;
}

// Counts from 0 for A, whereas free_space counts from 1. The range is checked before the sum is
// narrowed to char. True means only that the letter is mounted; the folder itself is not looked
// at.
bool Drives::check_drive(int drive_zero_is_a) const {
    if (drive_zero_is_a < 0 || drive_zero_is_a > 25) return false;
    return folder_of(static_cast<char>('A' + drive_zero_is_a)).has_value();
}

}  // namespace zadiriz
