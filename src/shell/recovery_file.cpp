// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/recovery_file.h"

#include "formats/picture_format.h"
#include "platform/failure_codes.h"

namespace zadiriz {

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

}  // namespace

std::string recovery_name(std::string_view picture_name, int number) {
    std::string_view base = split_drive(picture_name).second;
    if (const auto dot = base.find('.'); dot != std::string_view::npos) base = base.substr(0, dot);
    // Built in two steps: g++ 12 at -O3 sees a false overlap (-Wrestrict)
    // in a literal joined to a temporary string.
    std::string suffix = "~";
    suffix += std::to_string(number);
    const std::size_t room = 8 - suffix.size();
    return std::string(base.substr(0, std::min(room, base.size()))) + suffix + ".PIC";
}

std::optional<KeptDrawing> keep_unsaved_drawing(const Program& program) {
    if (!program.drawing_changed_since_saved()) return std::nullopt;
    const auto bytes = picture_file_bytes(program.picture_to_keep());
    // The first free recovery name on one drive; a name that cannot be
    // looked at is passed over, as if taken.
    const auto keep_on = [&](char letter) {
        const std::string prefix = std::string(1, letter) + ":";
        int failure = failure_codes::path_not_found;
        for (int number = 1; number <= most_recovery_names; ++number) {
            const std::string name = recovery_name(program.picture.name, number);
            const FileRead found = program.platform.read_file(prefix + name, 1);
            if (found.failure != failure_codes::file_not_found) {
                if (found.failure != 0) failure = found.failure;
                continue;
            }
            return KeptDrawing{letter, name, program.platform.write_file(prefix + name, bytes)};
        }
        return KeptDrawing{letter, "", failure};
    };
    const char current = program.platform.current_drive();
    const char own_drive = split_drive(program.picture.name).first.value_or(current);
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
    return beside;
}

}  // namespace zadiriz
