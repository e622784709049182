// SPDX-License-Identifier: GPL-2.0-or-later
// A file written only under a name that nothing has: whatever already holds
// the name (a file, a folder, a pipe, a link, even one that leads nowhere)
// is left alone, never opened and never followed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/file_replacing.h"

namespace zadiriz {

struct NewFileOutcome {
    int error = 0;  // errno, 0 when the file is in place under its name
    // The name was taken: another may still be free.
    bool taken = false;
};

// In the folder open as `folder_fd`, writes `bytes` whole and synced, then
// gives it the name `leaf` only where no entry has it (an unnamed file
// linked in where the file system has them, else one created exclusively
// under the name). On failure no file of that name is left by this call.
// `fault`, when given, is asked as the create, write and rename (naming)
// steps begin; an errno it returns fails that step as if the host had.
NewFileOutcome create_new_file(int folder_fd, const std::string& leaf,
                               std::span<const std::uint8_t> bytes,
                               const std::function<int(ReplaceStep)>& fault = {});

}  // namespace zadiriz
