// SPDX-License-Identifier: GPL-2.0-or-later
// The steps of undo and redo: the kept changes to the drawing area, so that they
// can be taken back and done again many steps deep.
//
// A step is stored as the exclusive or of the drawing area before and after
// the change, run-length coded, so applying the same step undoes and redoes
// it and a change of a few pixels costs a few bytes. Only the drawing area
// (rows 0 to 191) is kept: the status band belongs to whatever is asked on it.
//
// Pure computation on VideoMemory values: no platform, no program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {

class UndoHistory {
  public:
    // The most a step can take: every byte of the drawing area a literal,
    // plus one record header for each 255-byte stretch.
    static constexpr std::size_t drawing_area_bytes = 2 * 96 * bytes_per_row;
    static constexpr std::size_t largest_step_bytes =
        drawing_area_bytes + 2 * (drawing_area_bytes / 255 + 2);
    static constexpr std::size_t guaranteed_steps = 200;
    // Enough for the guaranteed steps however large each of them is.
    static constexpr std::size_t default_memory_limit = 4 * 1024 * 1024;
    static_assert(default_memory_limit >= guaranteed_steps * largest_step_bytes);

    explicit UndoHistory(std::size_t memory_limit_bytes = default_memory_limit);

    // A command kept a change. Compares the drawing areas and, when they
    // differ, drops the steps that could have been redone and stores the
    // change as the newest step; the oldest steps go when the history would
    // outgrow its memory. Returns whether a step was stored.
    bool record(const VideoMemory& before, const VideoMemory& after);

    // Put the drawing area of `picture`, which must stand as the newest
    // recorded change left it, back one step or forward one step. False,
    // with `picture` untouched, at that end of the history.
    bool undo(VideoMemory& picture);
    bool redo(VideoMemory& picture);

    // Forgets every step.
    void clear();

    std::size_t undo_steps() const { return next_step_; }
    std::size_t redo_steps() const { return steps_.size() - next_step_; }
    // The bytes the stored steps take, their coding included.
    std::size_t memory_bytes() const { return memory_bytes_; }

  private:
    using Step = std::vector<std::uint8_t>;
    static Step encode_difference(const VideoMemory& before, const VideoMemory& after);
    static void apply(const Step& step, VideoMemory& picture);

    std::size_t memory_limit_;
    std::deque<Step> steps_;
    // Steps before this index are undone by undo(); the rest are redone.
    std::size_t next_step_ = 0;
    std::size_t memory_bytes_ = 0;
};

}  // namespace zadiriz
