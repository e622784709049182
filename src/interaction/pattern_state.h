// SPDX-License-Identifier: GPL-2.0-or-later
// The pattern buffer and the block. The pattern commands (patterns/) fill
// them; the tools that work inside the block (tools/) read the block, and
// the setup dialog forgets the pattern file's name.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "formats/pattern_format.h"
#include "interaction/point.h"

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

class Patterns {
  public:
    // The image get_block made (its header words low byte first), then
    // whatever earlier captures and loads left after it.
    std::span<const std::uint8_t> buffer() const { return buffer_; }
    // Overwrites the buffer from its first byte with `bytes` (at most 8000);
    // the bytes after them keep their values.
    void store(std::span<const std::uint8_t> bytes) {
        std::copy_n(bytes.begin(), std::min(bytes.size(), pattern_buffer_bytes), buffer_.begin());
    }

    // The name of the last pattern file asked for, with its extension;
    // empty after the setup dialog.
    const std::string& file_name() const { return file_name_; }
    void name_file(std::string name) { file_name_ = std::move(name); }
    void forget_file_name() { file_name_.clear(); }

    const Block& block() const { return block_; }
    // The block between two corners, in either order.
    void set_block(Point corner, Point opposite) {
        block_.left = std::min(corner.x, opposite.x);
        block_.right = std::max(corner.x, opposite.x);
        block_.top = std::min(corner.y, opposite.y);
        block_.bottom = std::max(corner.y, opposite.y);
        block_.width = block_.right - block_.left;
        block_.height = block_.bottom - block_.top;
    }

  private:
    std::array<std::uint8_t, pattern_buffer_bytes> buffer_{};
    std::string file_name_;
    Block block_;
};

}  // namespace zadiriz
