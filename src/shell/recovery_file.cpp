// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/recovery_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "formats/picture_format.h"
#include "platform/failure_codes.h"
#include "platform/new_file.h"

namespace zadiriz {

namespace fs = std::filesystem;

namespace {

constexpr int most_recovery_names = 999;

// The drive letter a name such as A:HOUSE.PIC gives, and the rest.
std::pair<std::optional<char>, std::string_view> split_drive(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') {
        char letter = name[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        return {letter, name.substr(2)};
    }
    return {std::nullopt, name};
}

// `folder` and any folders missing above it, private to the user as the
// state folders are meant to be.
int make_folders(const fs::path& folder) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

}  // namespace

std::string recovery_name(std::string_view picture_name, int number) {
    std::string_view rest = split_drive(picture_name).second;
    if (const auto dot = rest.find('.'); dot != std::string_view::npos) rest = rest.substr(0, dot);
    std::string base;
    for (char c : rest) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') base += c;
    }
    // Built in two steps: g++ 12 at -O3 sees a false overlap (-Wrestrict)
    // in a literal joined to a temporary string.
    std::string suffix = "~";
    suffix += std::to_string(number);
    base.resize(std::min(base.size(), 8 - suffix.size()));
    return base + suffix + ".PIC";
}

fs::path user_state_folder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return fs::path(state) / "zadiriz";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    return fs::path(home) / ".local" / "state" / "zadiriz";
}

std::optional<KeptDrawing> keep_unsaved_drawing(const Program& program,
                                                const fs::path& last_resort) {
    if (!program.drawing_changed_since_saved()) return std::nullopt;
    const auto bytes = picture_file_bytes(program.picture_to_keep());
    const std::string& picture_name = program.picture.name;
    // The first free recovery name on one drive. A name that is taken goes
    // to the next number; any other failure is the drive's, which then
    // takes no file at all.
    const auto keep_on = [&](char letter) {
        const std::string prefix = std::string(1, letter) + ":";
        for (int number = 1; number <= most_recovery_names; ++number) {
            const std::string name = recovery_name(picture_name, number);
            const FileCreated created = program.platform.create_file(prefix + name, bytes);
            if (created.taken) continue;
            return KeptDrawing{letter, created.failure == 0 ? name : "", {}, created.failure};
        }
        return KeptDrawing{letter, "", {}, failure_codes::path_not_found};
    };
    const char current = program.platform.current_drive();
    const char own_drive = split_drive(picture_name).first.value_or(current);
    const KeptDrawing beside = keep_on(own_drive);
    if (beside.failure == 0) return beside;
    // The picture's folder gone, full or protected: any other drive that
    // takes the file is better than losing the drawing, the current drive
    // first.
    if (current != own_drive) {
        const KeptDrawing on_current = keep_on(current);
        if (on_current.failure == 0) return on_current;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter == own_drive || letter == current || !program.platform.check_drive(letter - 'A'))
            continue;
        const KeptDrawing elsewhere = keep_on(letter);
        if (elsewhere.failure == 0) return elsewhere;
    }
    // No drive takes it: the user's own folder, outside every drive.
    if (last_resort.empty() || make_folders(last_resort) != 0) return beside;
    const int folder_fd = ::open(last_resort.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return beside;
    KeptDrawing kept = beside;
    for (int number = 1; number <= most_recovery_names; ++number) {
        const std::string name = recovery_name(picture_name, number);
        const NewFileOutcome created = create_new_file(folder_fd, name, bytes);
        if (created.taken) continue;
        if (created.error == 0) kept = KeptDrawing{own_drive, name, last_resort, 0};
        break;
    }
    if (kept.failure == 0) (void)::fsync(folder_fd);
    ::close(folder_fd);
    return kept;
}

}  // namespace zadiriz
