// SPDX-License-Identifier: GPL-2.0-or-later
// The back-ends the host can open (see platform/backend_entry.h). A new
// back-end is its folder under platform/ and one line in backends.cpp: the
// command line, --help and the choice of back-end read this list.
#pragma once

#include <span>
#include <string_view>

#include "platform/backend_entry.h"

namespace zadiriz {

// In the order --help lists their options; the last is the one opened when
// no option asks for another.
std::span<const BackendEntry* const> registered_backends();

// The back-end that owns the option `name`, and the option; nulls for an
// option of no back-end's.
std::pair<const BackendEntry*, const BackendOption*> backend_option(std::string_view name);

// The first back-end one of whose choosing options is given, else the last.
const BackendEntry& chosen_backend(const BackendSettings& settings);

}  // namespace zadiriz
