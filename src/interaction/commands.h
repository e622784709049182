// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that live in their own files, as the key table calls them:
// one declaration for each row of interaction/commands.def. Each takes the
// services (interaction/services.h) and uses only those it needs.
#pragma once

#include "interaction/services.h"

namespace zadiriz {

#define ZADIRIZ_COMMAND(key, name, routine) ResumePoint routine(const Services& s);
#include "interaction/commands.def"
#undef ZADIRIZ_COMMAND

}  // namespace zadiriz
