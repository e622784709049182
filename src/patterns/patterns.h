// SPDX-License-Identifier: GPL-2.0-or-later
// The size check of a capture and the reading of a pattern file's records
// into the pattern buffer (interaction/pattern_state.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "interaction/failure_handler.h"
#include "interaction/pattern_state.h"
#include "interaction/point.h"
#include "platform/drives.h"

namespace zadiriz {

struct PatternTools;

// A capture whose estimate lies above this is refused.
inline constexpr int pattern_estimate_limit = 4000;

// floor((2w + 7) / 8) * h + 4 for the corner differences w and h (not the
// pixel counts). Every rectangle within the limit fits the buffer whole.
int pattern_size_estimate(Point anchor, Point cursor);

// Takes a pattern file as read into the buffer: its first 8000 bytes, zeros
// past the end of a shorter file, nothing after 8000. A failure that came
// while the records were read (not at the opening) goes to the failure
// handler after the words read so far have been stored; its outcome is
// returned.
FailureOutcome store_pattern_records(const PatternTools& s, const FileRead& file);

}  // namespace zadiriz
