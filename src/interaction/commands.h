// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that live in their own files, as the key table calls them:
// one declaration for each row of interaction/commands.def. Each takes the
// bundle of its family (interaction/capabilities.h).
#pragma once

#include "interaction/capabilities.h"

namespace zadiriz {

#define ZADIRIZ_COMMAND(key, name, routine, bundle) ResumePoint routine(const bundle& s);
#include "interaction/commands.def"
#undef ZADIRIZ_COMMAND

}  // namespace zadiriz
