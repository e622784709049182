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

// The first of the numbered recovery names under which `create` (a name
// to a FileCreated) writes the file: a name that is taken goes to the next
// number; any other failure is the folder's, which then takes no file at
// all. The name, or empty with the failure.
template <typename Create>
std::pair<std::string, int> first_free_name(std::string_view picture_name, Create create) {
    for (int number = 1; number <= most_recovery_names; ++number) {
        std::string name = recovery_name(picture_name, number);
        const FileCreated created = create(name);
        if (created.taken) continue;
        if (created.failure != 0) return {"", created.failure};
        return {name, 0};
    }
    return {"", failure_codes::path_not_found};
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
    const auto keep_on = [&](char letter) {
        const std::string prefix = std::string(1, letter) + ":";
        auto [name, failure] = first_free_name(picture_name, [&](const std::string& leaf) {
            return program.platform.create_file(prefix + leaf, bytes);
        });
        return KeptDrawing{letter, std::move(name), {}, failure};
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
    const auto [name, failure] = first_free_name(picture_name, [&](const std::string& leaf) {
        const NewFileOutcome created = create_new_file(folder_fd, leaf, bytes);
        return FileCreated{created.error, created.taken};
    });
    if (failure == 0) (void)::fsync(folder_fd);
    ::close(folder_fd);
    return failure == 0 ? KeptDrawing{own_drive, name, last_resort, 0} : beside;
}

}  // namespace zadiriz
