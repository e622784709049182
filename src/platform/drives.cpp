#include "platform/drives.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace zadiriz {

namespace fs = std::filesystem;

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

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper(c);
    return out;
}

// An 8.3 name: one to eight characters, optionally a dot and up to three more.
bool is_dos_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
    if (ext.find('.') != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != '/' && c != '\\' && c != '*' && c != '?';
    });
}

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

Drives::Drives() {
    std::error_code error;
    folders_['C'] = fs::current_path(error);
}

bool Drives::mount(char letter, const fs::path& folder) {
    letter = upper(letter);
    if (letter < 'A' || letter > 'Z') return false;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return false;
    folders_[letter] = fs::absolute(folder, error);
    return true;
}

std::optional<fs::path> Drives::folder_of(char letter) const {
    const auto found = folders_.find(letter);
    if (found == folders_.end()) return std::nullopt;
    return found->second;
}

int Drives::injected(FileOperation op, const fs::path& path) const {
    return fault ? fault(op, path) : 0;
}

Drives::Resolved Drives::resolve(std::string_view name, bool reading) const {
    using namespace failure_codes;
    char letter = current_;
    if (name.size() >= 2 && name[1] == ':') {
        letter = upper(name[0]);
        name.remove_prefix(2);
    }
    const auto folder = folder_of(letter);
    if (!folder) return {{}, device_unavailable};
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return {{}, path_not_found};
    // An existing file of the same name in another case is the same file.
    // A folder that cannot be scanned is a failure: writing the upper-case
    // name beside an unseen lower-case one would make a second file.
    const std::string wanted = upper(name);
    if (const int error = injected(FileOperation::list, *folder))
        return {{}, failure_from_errno(error, reading), true};
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error))
        if (upper(it->path().filename().string()) == wanted) return {it->path(), 0};
    if (error) return {{}, failure_from_errno(error.value(), reading), true};
    return {*folder / wanted, 0};
}

FileRead Drives::read_file(std::string_view name) const {
    const Resolved resolved = resolve(name, true);
    if (resolved.failure != 0) {
        FileRead result;
        result.failure = resolved.failure;
        return result;
    }
    return read_path(resolved.path);
}

FileRead Drives::read_path(const fs::path& path) const {
    FileRead result;
    if (const int error = injected(FileOperation::open_read, path)) {
        result.failure = failure_from_errno(error, true);
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.failure = failure_from_errno(errno, true);
        return result;
    }
    std::uint8_t buffer[8192];
    for (;;) {
        if (const int error = injected(FileOperation::read, path)) {
            result.failure = failure_from_errno(error, true);
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.failure = failure_from_errno(errno, true);
            break;
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return result;
}

FileRead Drives::read_data_file(std::string_view name) const {
    FileRead local = read_file(name);
    if (local.failure != failure_codes::file_not_found || data_folder_.empty()) return local;
    std::error_code error;
    const fs::path installed = data_folder_ / upper(name);
    if (!fs::exists(installed, error)) return local;
    return read_path(installed);
}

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
    fs::path beside = target;
    beside += ".zadiriz-new";
    if (const int error = injected(FileOperation::open_write, target)) return failed(error);
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(errno);
    step = FileOperation::write;
    int error = injected(FileOperation::write, target);
    if (error == 0) error = write_all(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (error == 0) step = FileOperation::close;
    const int close_fault = injected(FileOperation::close, target);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = close_fault;
    if (error == 0) {
        step = FileOperation::rename;
        error = injected(FileOperation::rename, target);
    }
    if (error == 0 && ::rename(beside.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(beside.c_str());
        return failed(error);
    }
    return 0;
}

FileList Drives::list_files(char letter, std::string_view extension) const {
    FileList result;
    if (letter == 0) letter = current_;
    const auto folder = folder_of(upper(letter));
    if (!folder) {
        result.failure = failure_codes::device_unavailable;
        return result;
    }
    if (const int error = injected(FileOperation::list, *folder)) {
        result.failure = failure_from_errno(error, true);
        return result;
    }
    std::error_code error;
    const std::string wanted = upper(extension);
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (!it->is_regular_file(kind_error)) continue;
        const std::string name = it->path().filename().string();
        if (!is_dos_name(name)) continue;
        const auto dot = name.find('.');
        const std::string ext = dot == std::string::npos ? "" : upper(name.substr(dot + 1));
        if (wanted.empty() || ext == wanted) result.names.push_back(upper(name));
    }
    if (error) {
        result.failure = failure_from_errno(error.value(), true);
        return result;
    }
    std::sort(result.names.begin(), result.names.end());
    if (result.names.empty()) result.failure = failure_codes::file_not_found;
    return result;
}

FreeSpace Drives::free_space(int drive) const {
    FreeSpace result;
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
    const unsigned long long sectors = std::max<unsigned long long>(1, block / 512);
    result.sectors_per_cluster = static_cast<long>(sectors);
    result.free_clusters =
        static_cast<long>(std::min<unsigned long long>(info.f_bavail, 0x7FFFFFFFULL));
    return result;
}

bool Drives::check_drive(int drive_zero_is_a) const {
    if (drive_zero_is_a < 0 || drive_zero_is_a > 25) return false;
    return folder_of(static_cast<char>('A' + drive_zero_is_a)).has_value();
}

}  // namespace zadiriz
