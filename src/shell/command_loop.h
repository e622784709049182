// SPDX-License-Identifier: GPL-2.0-or-later
// The key table of the command loop: each extended code, its command and
// the routine that runs it. The routine returns where the loop resumes. The
// loop (Program::command_loop) runs each command as a transaction of the
// picture's history (interaction/picture_history.h).
#pragma once

#include <span>

#include "interaction/services.h"

namespace zadiriz {

struct CommandKey {
    int code;
    const char* name;
    Command run;
};

// In the order the codes are tested.
std::span<const CommandKey> command_keys();
const CommandKey* find_command(int code);
// Ctrl+Z and Ctrl+Y, by the character they type.
std::span<const CommandKey> character_commands();
const CommandKey* find_character_command(int character);

}  // namespace zadiriz
