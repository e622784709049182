// SPDX-License-Identifier: GPL-2.0-or-later
// The pattern buffer and the block. The pattern commands (patterns/) fill
// them; the tools that work inside the block (tools/) read the block, and
// the setup dialog forgets the pattern file's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/pattern_format.h"

namespace zadiriz {

// The block, set only by the block tool: the smaller and the larger corner
// coordinates, and their differences (not pixel counts).
struct Block {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

struct Patterns {
    // The image get_block made (its header words low byte first), then
    // whatever earlier captures and loads left after it.
    std::array<std::uint8_t, pattern_buffer_bytes> buffer{};
    // The name of the last pattern file asked for, with its extension.
    std::string file_name;
    Block block;
};

}  // namespace zadiriz
