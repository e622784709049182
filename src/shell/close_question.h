// SPDX-License-Identifier: GPL-2.0-or-later
// The question asked when the window is to be closed with a drawing that
// would be lost: on the program's own screen, in its own font, answered from
// the keyboard.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zadiriz {

enum class CloseChoice { save, discard, go_back };

// The question as it stands on the bottom row: the 40-column band of the
// graphics screen has room for the name and the answers only.
std::string close_question_text(ScreenMode mode, std::string_view picture_name);

// Asks on whichever screen is up, on its bottom row, whether to save
// `picture_name` first: Y saves, N closes without saving, Esc goes back;
// other keys are not taken as an answer. The screen is put back exactly as
// it was before this returns.
CloseChoice ask_close_question(Platform& platform, std::string_view picture_name);

}  // namespace zadiriz
